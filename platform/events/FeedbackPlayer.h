#pragma once

#include "platform/events/EventList.h"
#include "platform/scene/Component.h"

namespace vesk {

/// Plays one feedback made of a vibration and a list of calls (a sound, an effect...), from code
/// or from another event list.
class FeedbackPlayer : public Component {
public:
    /// Most vibration a file may ask for, milliseconds.
    static constexpr int kMaxVibrationMs = 5000;
    /// Length of the vibration, milliseconds, 0..kMaxVibrationMs; 0 for none.
    int vibrationMs = 0;
    /// Strength of the vibration, 1..255.
    int amplitude = 128;
    /// Called at each play, after the vibration starts.
    EventList onPlay;

    /// Vibrates (when the scene has haptics) and runs `onPlay`.
    void Play();
};

} // namespace vesk
