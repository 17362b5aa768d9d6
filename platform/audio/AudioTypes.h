#pragma once

namespace vesk {

/// Registers the audio types (the AudioClip asset, the AudioSource component); safe to repeat.
void RegisterAudioTypes();

} // namespace vesk
