// The status names the native half sends and the facade's error texts.
package net.fernmossdesign.NNEFernmossIOS {
  public class InternalMessages {
    public static const notAuthenticated:String = "NotAuthenticated";
    public static const localPlayerAuthenticated:String = "LocalPlayerAuthenticated";
    public static const localPlayerNotAuthenticated:String = "LocalPlayerNotAuthenticated";
    public static const scoreReported:String = "ScoreReported";
    public static const scoreNotReported:String = "ScoreNotReported";
    public static const achievementReported:String = "AchievementReported";
    public static const achievementNotReported:String = "AchievementNotReported";
    public static const loadFriendsComplete:String = "LoadFriendsComplete";
    public static const loadFriendsFailed:String = "LoadFriendsFailed";
    public static const loadLocalPlayerScoreComplete:String = "LoadLocalPlayerScoreComplete";
    public static const loadLocalPlayerScoreFailed:String = "LoadLocalPlayerScoreFailed";
    public static const loadLeaderboardComplete:String = "LoadLeaderboardComplete";
    public static const loadLeaderboardFailed:String = "LoadLeaderboardFailed";
    public static const loadAchievementsComplete:String = "LoadAchievementsComplete";
    public static const loadAchievementsFailed:String = "LoadAchievementsFailed";
    public static const gameCenterViewRemoved:String = "GameCenterViewRemoved";
    public static const loadPlayerPhotoComplete:String = "LoadPlayerPhotoComplete";
    public static const loadPlayerPhotoFailed:String = "LoadPlayerPhotoFailed";
    public static const notSupportedError:String = "Game Kit is not supported on this device.";
    public static const authenticationNotAttempted:String =
        "You must call authenticateLocalPlayer to get the local player's Game Kit credentials.";
    public static const notAuthenticatedError:String = "The local player is not authenticated on Game Kit.";
  }
}
