// The achievement sheet's atlas description for menu_pack_fuzz (MenuPackEntry), as the bytes the menu
// reads.
package fuzzentry {
  import lumio.utils.ByteArray;

  public class AchievementAtlasText extends ByteArray {
    public function AchievementAtlasText() {
      super();
      writeUTFBytes(MenuPackEntry.description(MenuPackEntry.achievementTextures()));
    }
  }
}
