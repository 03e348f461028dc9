// The names of the extension context's native functions.
package net.fernmossdesign.NNEFernmossIOS {
  public class NativeMethods {
    public static const isSupported:String = "GC_isSupported";
    public static const authenticateLocalPlayer:String = "GC_authenticateLocalPlayer";
    public static const getLocalPlayer:String = "GC_getLocalPlayer";
    public static const reportAchievement:String = "GC_reportAchievement";
    // The native half registers no such function.
    public static const showStandardAchievements:String = "GC_showStandardAchievements";
    public static const getAchievements:String = "GC_getAchievements";
    public static const getStoredAchievements:String = "GC_getStoredAchievements";
    public static const isCloudSupported:String = "KW_isCloudSupported";
    public static const iCloudStore:String = "KW_iCloudStore";
    public static const iCloudGetValue:String = "KW_iCloudGetValue";
    public static const iCloudSync:String = "KW_iCloudSync";
  }
}
