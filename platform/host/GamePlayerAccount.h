#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The local player of the game services, kept on the device: a sign-in that succeeds, finds the
// player signed out or fails, as the device profile's LUMIO_GAME_SIGN_IN says, and the player's
// achievements, a text file beside the application's storage folder (one line per achievement: its
// percent complete, a tab, its identifier), written whole under a temporary name and renamed.
class GamePlayerAccount {
public:
    static constexpr std::string_view kAchievementsFileName = "Achievements.txt";
    // What the player's sign-in gives: LUMIO_GAME_SIGN_IN's values.
    enum class SignIn { SignedIn, SignedOut, Failing };
    static constexpr std::string_view kSignInNames[] = {"signed-in", "signed-out", "failing"};
    // The error text of a failing sign-in.
    static constexpr std::string_view kSignInError = "The game service cannot be reached.";
    static constexpr std::string_view kPlayerId = "G:1180001";
    static constexpr std::string_view kPlayerAlias = "Pondwick Player";

    struct Achievement {
        std::string identifier;
        double percentComplete;
    };

    [[nodiscard]] static GamePlayerAccount& standard();
    // The sign-in a LUMIO_GAME_SIGN_IN value names; absent for another text.
    [[nodiscard]] static std::optional<SignIn> signInNamed(std::string_view name);

    // Starts signed out, with the sign-in's outcome and the achievements file.
    void open(SignIn signIn, std::filesystem::path achievementsFile);

    // Answers a sign-in request: whether the player is now signed in; the error text when it failed.
    [[nodiscard]] bool signIn(std::string* error);
    [[nodiscard]] bool authenticated() const;

    // Records the achievement's percent complete; false when the file cannot be written.
    bool reportAchievement(std::string_view identifier, double percentComplete);
    // The recorded achievements in file order; absent when the file cannot be read.
    [[nodiscard]] std::optional<std::vector<Achievement>> achievements() const;

private:
    [[nodiscard]] std::optional<std::vector<Achievement>> readLocked() const;

    mutable std::mutex mutex_;
    SignIn signIn_ = SignIn::SignedOut;
    bool authenticated_ = false;
    std::filesystem::path achievementsFile_;
};

}  // namespace host
