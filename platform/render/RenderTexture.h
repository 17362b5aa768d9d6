#pragma once

#include "platform/data/Asset.h"
#include "platform/scene/SceneServices.h"

namespace vesk {

/// A texture a camera draws into instead of the screen (`Camera::targetTexture`) and interface
/// images show (`RawImage::renderTexture`): colour with alpha, plus a depth buffer. Its pixels
/// live on the GPU, made by the display the first time the texture is drawn into and freed once
/// the texture is gone; assets of this type are its size only. Textures are told apart by identity.
class RenderTexture : public Asset {
public:
    /// Largest side accepted from a file, in pixels.
    static constexpr int kMaxSize = 4096;
    /// Width in pixels, 1..kMaxSize; 0 follows the screen's width.
    int width = 0;
    /// Height in pixels, 1..kMaxSize; 0 follows the screen's height.
    int height = 0;

    /// The size in pixels on a screen of `screen`: each fixed side as it is, each 0 side the screen's.
    ScreenSize SizeOn(ScreenSize screen) const {
        return {width > 0 ? width : screen.width, height > 0 ? height : screen.height};
    }
};

} // namespace vesk
