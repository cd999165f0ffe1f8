/*
 * Checks the store links and the muting of audio sources in Utils. A store link is built from the
 * Google Play id alone, opened through the device layer, logged and reported to analytics; an
 * empty id stops all of this and leaves an error line. Muting works as a pair of calls that share
 * a remembered batch: the first mutes and remembers the sources that are playing, the second
 * un-mutes what is in that batch. Each new mute replaces the batch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/AnalyticsFixture.h"
#include "engine/audio/AudioSource.h"
#include "sdk/utils/Utils.h"

namespace utils_test {
namespace {

using lapline::LogLevel;
using TovarnSDKSlim::Utils;

class StoreLinksTest : public analytics_test::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        lapline::device::setHeadless(true);
        // The list of opened links belongs to the device layer and not to the fixture, so links
        // from an earlier test must be cleared.
        lapline::device::clearOpenedUrls();
    }
    static std::vector<std::string> opened() { return lapline::device::openedUrls(); }
};

TEST_F(StoreLinksTest, AStoreLinkOpensTheStorePageAndReportsItsCategory) {
    liveManager();
    Utils::OpenUrlStore("com.example.game", "123456");
    Utils::OpenCrossPromoUrlStore("com.example.other", "");

    // The iOS id changes nothing here: one call passes "123456" and the other an empty text, and
    // both links have the same form.
    EXPECT_EQ(opened(), (std::vector<std::string>{"market://details?id=com.example.game",
                                                  "market://details?id=com.example.other"}));
    EXPECT_TRUE(log.contains(LogLevel::Info, "OpenStore: market://details?id=com.example.game"));
    EXPECT_TRUE(log.contains(LogLevel::Info, "OpenStore: market://details?id=com.example.other"));
    // Opening and cross promotion differ only in the event's name. The store id is the next value
    // in the line.
    EXPECT_TRUE(
        log.contains(LogLevel::Info,
                     "Analytics.LogEvent: OpenStoreURL com.example.game None 0 FirebaseParams: 0"));
    EXPECT_TRUE(log.contains(LogLevel::Info,
                             "Analytics.LogEvent: OpenCrossPromoUrlStore com.example.other None 0 "
                             "FirebaseParams: 0"));
}

TEST_F(StoreLinksTest, AnEmptyGooglePlayIdOpensNothingAndSendsNothingWhateverTheIosId) {
    liveManager();
    Utils::OpenUrlStore("", "123456");
    Utils::OpenCrossPromoUrlStore("", "123456");
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(log.contains(LogLevel::Error, "Utils-OpenUrlStore GooglePlayId is Empty"));
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "Utils-OpenCrossPromoUrlStore GooglePlayId is Empty"));
    // The id is checked before anything is sent, so not even a failed attempt shows up in the
    // analytics calls.
    EXPECT_TRUE(lapline::services::analyticsLog().calls().empty());
}

TEST_F(StoreLinksTest, TheStoreLinkTextNeedsOnlyTheGooglePlayId) {
    // Building the text needs no analytics manager, so this test doesn't start one.
    EXPECT_EQ(Utils::GetUrlStore("com.example.game", ""), "market://details?id=com.example.game");
    EXPECT_FALSE(log.contains("GooglePlayId is Empty"));
    EXPECT_EQ(Utils::GetUrlStore("", "123456"), "");
    EXPECT_TRUE(log.contains(LogLevel::Error, "Utils-GetUrlStore GooglePlayId is Empty"));
}

class MuteTest : public ::testing::Test {
protected:
    // Makes one source on an object of its own. With muted set it is playing but already silent,
    // which the mute call must leave out of its batch.
    lapline::AudioSource& source(bool playing, bool muted = false) {
        auto& s = world.createObject("Source").addComponent<lapline::AudioSource>();
        s.clip = std::make_shared<lapline::AudioClip>();
        if (playing)
            s.play();
        s.mute = muted;
        return s;
    }
    static constexpr char kNoSources[] =
        "Utils-UnMuteAllAudioSources: was called but found 0 AudioSources, please check if this "
        "behavior is correct.";

    lapline::LogCapture log;
    lapline::World world;
};

TEST_F(MuteTest, MutingTakesThePlayingSourcesAndUnMutingGivesBackOnlyThose) {
    auto& playing = source(true);
    auto& stopped = source(false);
    auto& alreadyMuted = source(true, true);
    // Of the three only the first is both playing and un-muted, so the batch holds one source.
    Utils::MuteAllAudioSources();
    EXPECT_TRUE(playing.mute);
    EXPECT_FALSE(stopped.mute);

    Utils::UnMuteAllAudioSources();
    EXPECT_FALSE(playing.mute);
    EXPECT_TRUE(alreadyMuted.mute);  // muted by someone else; not ours to undo
    EXPECT_FALSE(log.contains(kNoSources));
}

TEST_F(MuteTest, ASecondMuteForgetsTheFirstBatch) {
    auto& playing = source(true);
    Utils::MuteAllAudioSources();
    Utils::MuteAllAudioSources();  // finds nothing playing and un-muted
    Utils::UnMuteAllAudioSources();
    // The second call put an empty batch in place of the first, so this source stays muted and the
    // un-mute reports that it found 0 sources.
    EXPECT_TRUE(playing.mute);
    EXPECT_TRUE(log.contains(LogLevel::Info, kNoSources));
}

TEST_F(MuteTest, ASourceDestroyedBetweenMuteAndUnMuteIsSkipped) {
    auto& gone = source(true);
    auto& kept = source(true);
    Utils::MuteAllAudioSources();
    // From here on the reference "gone" is dangling and must not be read. The batch still has an
    // entry for it, which un-muting has to recognise as destroyed.
    world.destroyImmediate(gone.sceneObject());
    Utils::UnMuteAllAudioSources();
    EXPECT_FALSE(kept.mute);
    // One living source was left in the batch, so this doesn't count as finding none.
    EXPECT_FALSE(log.contains(kNoSources));
}

}  // namespace
}  // namespace utils_test
