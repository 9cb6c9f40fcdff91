// The effects as a player hears them, decoded out of the kit's library with the game's loader:
// one loudness for all (as played, with each sound's volume from the list), peaks that leave
// headroom, tails that ring out to silence, a gentle refusal and a character of its own for
// every effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "SoundMeasures.h"
#include "SoundsKitFixture.h"
#include "media/SoundManager.h"

using namespace sounds_kit;

namespace {

struct Measured {
    int index;
    double seconds, peakDb, loudnessDb, playedDb, tailDb, onsetDb, above1k, above2k, centroid;
    Fingerprint print;
};

class SoundsCharacterTest : public SoundsKitTest {
protected:
    std::vector<Measured> MeasureEffects() {
        std::vector<Measured> all;
        for (int i = 3; i < kSoundCount; ++i) {
            if (i == 20) continue;   // listed only to keep the indices; the game never plays it
            plat::WaveFormat format;
            const std::vector<double> x = ToUnit(Decode(i, &format));
            const int rate = static_cast<int>(format.samplesPerSec);
            const std::vector<double> power = PowerSpectrum(x);
            Measured m{i,
                       static_cast<double>(x.size()) / rate,
                       PeakDb(x),
                       LoudnessDb(x, rate),
                       0,
                       TailDb(x, rate),
                       Db(WindowRms(x, 0, static_cast<size_t>(0.005 * rate))),
                       ShareAbove(power, rate, 1000),
                       ShareAbove(power, rate, 2000),
                       CentroidOctaves(power, rate),
                       MakeFingerprint(x, rate)};
            m.playedDb = m.loudnessDb + LinearToDirectSoundVolume(kSoundTable[static_cast<size_t>(i)].maxVolume) / 100.0;
            all.push_back(m);
        }
        return all;
    }
};

// The figures behind the checks below, one line per effect, for whoever tunes the sounds.
void PrintFigures(const std::vector<Measured>& all) {
    for (const Measured& m : all) {
        double nearest = 1e9;
        int other = -1;
        for (const Measured& o : all)
            if (o.index != m.index && Distance(m.print, o.print) < nearest) {
                nearest = Distance(m.print, o.print);
                other = o.index;
            }
        std::printf("%2d %-20s %5.2f s  peak %6.1f  loudness %6.1f  played %6.1f  tail %6.1f  onset %6.1f  "
                    ">2 kHz %4.2f  centroid %4.1f oct  nearest %2d at %4.1f\n",
                    m.index, kSoundTable[static_cast<size_t>(m.index)].file, m.seconds, m.peakDb, m.loudnessDb,
                    m.playedDb, m.tailDb - m.loudnessDb, m.onsetDb - m.loudnessDb, m.above2k, m.centroid, other,
                    nearest);
    }
}

const Measured& Of(const std::vector<Measured>& all, int index) {
    return *std::find_if(all.begin(), all.end(), [index](const Measured& m) { return m.index == index; });
}

constexpr int kBomb = 6, kStone = 13, kRefusal = 27;

TEST_F(SoundsCharacterTest, EveryEffectIsPlayedAtOneLoudnessWithHeadroomAndRingsOut) {
    const std::vector<Measured> all = MeasureEffects();
    PrintFigures(all);
    double quietest = 1e9, loudest = -1e9;
    for (const Measured& m : all) {
        quietest = std::min(quietest, m.playedDb);
        loudest = std::max(loudest, m.playedDb);
    }
    EXPECT_LE(loudest - quietest, 6.0) << "the effects are played within 6 dB of each other";
    for (const Measured& m : all) {
        SCOPED_TRACE(kSoundTable[static_cast<size_t>(m.index)].file);
        EXPECT_LE(m.peakDb, -1.0) << "peaks stay at or below -1 dBFS";
        // A tail that is cut while it still rings ends tens of dB louder than this.
        EXPECT_LE(m.tailDb - m.loudnessDb, -50.0) << "the last 5 ms have rung out";
        EXPECT_LE(m.tailDb, -60.0) << "the sound ends in silence";
    }
}

TEST_F(SoundsCharacterTest, TheRefusalIsSoftAndAmongTheQuietest) {
    const std::vector<Measured> all = MeasureEffects();
    const Measured& refusal = Of(all, kRefusal);
    double quietest = 1e9;
    for (const Measured& m : all) quietest = std::min(quietest, m.playedDb);
    EXPECT_LE(refusal.playedDb, quietest + 1.5) << "a refusal is heard, not felt";
    EXPECT_LE(refusal.onsetDb - refusal.loudnessDb, -6.0) << "it starts softly, not with an edge";
    EXPECT_LE(refusal.above2k, 0.05) << "no buzz: hardly anything above 2 kHz";
}

TEST_F(SoundsCharacterTest, EveryEffectHasACharacterOfItsOwn) {
    const std::vector<Measured> all = MeasureEffects();
    for (size_t a = 0; a < all.size(); ++a)
        for (size_t b = a + 1; b < all.size(); ++b)
            EXPECT_GE(Distance(all[a].print, all[b].print), 3.0)
                << kSoundTable[static_cast<size_t>(all[a].index)].file << " and "
                << kSoundTable[static_cast<size_t>(all[b].index)].file << " sound alike";
    // The blast booms low and long; a stone cracks high and short.
    const Measured& bomb = Of(all, kBomb);
    const Measured& stone = Of(all, kStone);
    EXPECT_GE(stone.centroid - bomb.centroid, 2.0) << "the stone sits two octaves above the bomb";
    EXPECT_GE(bomb.seconds, 2.0 * stone.seconds) << "the bomb lasts twice as long";
}

} // namespace
