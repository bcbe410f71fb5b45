#pragma once
// The colours of the kit's pictures (assets/pictures/svgdoc.py), for the
// controls and pages drawn at run time, so that they look like the rest.

#include <cstdint>

namespace lumeno::kit {

constexpr std::uint32_t Ink = 0x1B2A4A;
constexpr std::uint32_t InkSoft = 0x3A4D73;
constexpr std::uint32_t Faint = 0xA8BCCB;
constexpr std::uint32_t Cream = 0xFFF7E6;
constexpr std::uint32_t Rim = 0xD3E2EA;
constexpr std::uint32_t Teal = 0x13A49E;
constexpr std::uint32_t TealDark = 0x0C6F6B;
constexpr std::uint32_t Orange = 0xF7A325;
constexpr std::uint32_t Coral = 0xEF5B5B;
constexpr std::uint32_t Sky = 0x3D8BD9;
constexpr std::uint32_t Violet = 0x6A5ACD;
constexpr std::uint32_t Gold = 0xFFD23F;
constexpr std::uint32_t Green = 0x2BB673;
constexpr std::uint32_t Night = 0x16254A;

}  // namespace lumeno::kit
