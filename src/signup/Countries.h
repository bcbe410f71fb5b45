#pragma once
// The country names of the sign-up form's list, in list order (the order the
// type-ahead searches in: the first name that starts with the typed text wins).

#include <array>
#include <cstddef>
#include <string_view>

namespace lumeno {

inline constexpr std::size_t CountryCount = 239;

extern const std::array<std::string_view, CountryCount> TheCountries;

}  // namespace lumeno
