/*
 * Holds plain colour values and the factor pairs used in blending, where a pixel becomes source *
 * src + destination * dst. Everything defaults to opaque white and to blending for premultiplied
 * colours.
 */
#pragma once
#include <cstdint>

namespace eng {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

// Blend factors as a pair; the values name what they multiply.
enum class BlendFactor : uint8_t {
    Zero, One, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha,
    DstAlpha, OneMinusDstAlpha, DstColor, OneMinusDstColor
};

struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;

    static constexpr BlendFunc premultiplied() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
    // At alpha 0.5, a source of 200 over 100 gives 100 + 50 = 150.
    static constexpr BlendFunc straightAlpha() { return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
    // The source colour adds nothing; its alpha only decides how much of the destination goes, so
    // alpha 1 clears it.
    static constexpr BlendFunc eraser() { return {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}; }
};

}  // namespace eng
