#pragma once
#include <cstdint>
#include <string_view>

// A number typed into a dialog, read as an exact decimal and scaled to the
// stored unit: "64.10" with 2 decimals is 6410. Leading blanks and a sign are
// taken, then digits with at most one point; reading stops at anything else,
// and text without leading digits reads as 0. Further decimals are cut
// (toward zero); the result saturates far beyond any 16-bit word, so that a
// range check sees the real size of what was typed.
int64_t ReadScaledDecimal(std::string_view text, int decimals);
