/*
 * Picks a surface configuration by filtering and then ranking. chooseConfig walks the records once
 * and keeps the best so far; configQualifies throws out records that break a hard rule, and the
 * rest meet the current best on retained backing, then sample counts, then bit distances. Each
 * stage decides only when the stages before it leave the two records level.
 */
#include "render/gpu/gl/GLConfigChoice.h"

#include <algorithm>

namespace lumio {

namespace {

struct ConfigDistances {
    // The large starting distances lose to those of a real record, so the first one compared on
    // distances is taken.
    std::array<int32_t, 8> values{9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999};
};

int32_t configShortfall(int32_t wanted, int32_t have) { return std::max(0, wanted - have); }
int32_t configExcess(int32_t wanted, int32_t have) { return std::max(0, have - wanted); }

ConfigDistances configDistances(const SurfaceConfig& c, const ConfigWish& w) {
    // Shortfall and excess sit in separate slots, with shortfall first because the arrays are
    // compared from the front. A wish of 8/8/8 against 5/6/5 gives a colour shortfall of 3 + 2 + 3
    // = 8 and an excess of 0.
    ConfigDistances d;
    d.values[0] = configShortfall(w.redBits, c.redBits) + configShortfall(w.greenBits, c.greenBits) +
                  configShortfall(w.blueBits, c.blueBits);
    d.values[1] = configExcess(w.redBits, c.redBits) + configExcess(w.greenBits, c.greenBits) +
                  configExcess(w.blueBits, c.blueBits);
    d.values[2] = configShortfall(w.alphaBits, c.alphaBits);
    d.values[3] = configExcess(w.alphaBits, c.alphaBits);
    d.values[4] = configShortfall(w.stencilBits, c.stencilBits);
    d.values[5] = configExcess(w.stencilBits, c.stencilBits);
    d.values[6] = configShortfall(w.depthBits, c.depthBits);
    d.values[7] = configExcess(w.depthBits, c.depthBits);
    return d;
}

bool configServesLevel(const SurfaceConfig& c, int32_t level) {
    const int32_t s = c.colourSamples;
    const int32_t v = c.coverageSamples;
    // The ranges overlap: 4 colour samples without coverage serve both level 1 and level 2. Level
    // 3 has no case, so no record qualifies for it.
    switch (level) {
        case 0: return s == 0 && v == 0;
        case 1: return (s >= 2 && s <= 4 && v <= 5) || (s <= 1 && v >= 2 && v <= 5);
        case 2: return (s >= 4 && s <= 16 && v <= 16) || (s <= 3 && v >= 6 && v <= 16);
        default: return false;
    }
}

bool configQualifies(const SurfaceConfig& c, int32_t level, const ConfigWish& w, const GLCapabilities& caps,
                     const ConfigDistances& d) {
    if (caps.exactColour && (d.values[0] != 0 || d.values[1] != 0)) return false;
    if (caps.exactAlpha && c.alphaBits != w.alphaBits) return false;
    // Depth and stencil go together here. A stencil wish needs both to be present, and without one
    // both must be absent, whatever depthBits asks.
    if (w.stencilBits > 0 && (c.stencilBits == 0 || c.depthBits == 0)) return false;
    if (w.stencilBits == 0 && (c.depthBits != 0 || c.stencilBits != 0)) return false;
    if (c.coverageSamples > 0 && !caps.displayTargetCoverage) return false;
    if (!configServesLevel(c, level)) return false;
    return !(c.retained && !caps.retainedConfigsAllowed);
}

enum class ConfigVerdict { Take, Skip, CompareDistances };

// The multisample preference of a level above 0 between the best so far and a record.
ConfigVerdict configSampleVerdict(const SurfaceConfig& best, const SurfaceConfig& c, int32_t level) {
    if (c.colourSamples != best.colourSamples) {
        // Counts up to 3 are settled at once in favour of the higher one; if two differing counts
        // get past both tests, each is at least 4.
        if (best.colourSamples <= 3 && best.colourSamples < c.colourSamples) return ConfigVerdict::Take;
        if (c.colourSamples <= 3 && c.colourSamples < best.colourSamples) return ConfigVerdict::Skip;
    }
    if (c.coverageSamples != best.coverageSamples) {
        return c.coverageSamples > best.coverageSamples ? ConfigVerdict::Take : ConfigVerdict::Skip;
    }
    if (c.colourSamples == best.colourSamples) return ConfigVerdict::CompareDistances;
    // At level 2 without coverage, 8 colour samples beat 4. With 16 coverage samples on both sides
    // the lower count wins, so 4 stays ahead of 8.
    const bool fewerWins = level == 1 || best.coverageSamples >= c.colourSamples;
    const bool wins = fewerWins ? c.colourSamples < best.colourSamples : c.colourSamples > best.colourSamples;
    return wins ? ConfigVerdict::Take : ConfigVerdict::Skip;
}

}  // namespace

int32_t chooseConfig(std::span<const SurfaceConfig> configs, int32_t level, const ConfigWish& wish,
                     const GLCapabilities& caps) {
    int32_t bestIndex = -1;
    SurfaceConfig best;
    ConfigDistances bestDistances;
    for (size_t at = 0; at < configs.size(); ++at) {
        const SurfaceConfig& c = configs[at];
        const ConfigDistances d = configDistances(c, wish);
        if (!configQualifies(c, level, wish, caps, d)) continue;
        ConfigVerdict verdict = ConfigVerdict::CompareDistances;
        if (best.retained && !c.retained) {
            verdict = ConfigVerdict::Skip;
        } else if (!best.retained && c.retained) {
            verdict = ConfigVerdict::Take;
        } else if (level > 0) {
            verdict = configSampleVerdict(best, c, level);
        }
        if (verdict == ConfigVerdict::CompareDistances) {
            // The arrays compare slot by slot, so one missing colour bit outweighs any excess in
            // later slots. The strict comparison keeps the earlier record on a tie.
            verdict = d.values < bestDistances.values ? ConfigVerdict::Take : ConfigVerdict::Skip;
        }
        if (verdict != ConfigVerdict::Take) continue;
        bestIndex = static_cast<int32_t>(at);
        best = c;
        bestDistances = d;
    }
    return bestIndex;
}

}  // namespace lumio
