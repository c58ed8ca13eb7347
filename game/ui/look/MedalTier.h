// MedalTier: the medals a section can earn, lowest first, and "none" for a section without one.
#pragma once

#include <array>

enum class MedalTier { None, Bronze, Silver, Gold, Platinum };

/// Counters always list the medals highest first: P G S B.
inline constexpr std::array<MedalTier, 4> counterOrder{MedalTier::Platinum, MedalTier::Gold,
                                                       MedalTier::Silver, MedalTier::Bronze};

/// The letter on the medal ('-' for none).
constexpr char MedalLetter(MedalTier tier) {
    switch (tier) {
    case MedalTier::Bronze:
        return 'B';
    case MedalTier::Silver:
        return 'S';
    case MedalTier::Gold:
        return 'G';
    case MedalTier::Platinum:
        return 'P';
    case MedalTier::None:
        break;
    }
    return '-';
}
