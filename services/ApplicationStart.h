#pragma once

namespace vesk {

class Scene;

/// The start-up sequence, run once per application run right after the first scene (`scene`) has loaded:
/// seeds the random stream from the stored start counter, resets the haptic spacing and the
/// per-run win counter, then starts the analytics SDKs (which reset the per-run finish counter).
void RunApplicationStart(Scene& scene);

} // namespace vesk
