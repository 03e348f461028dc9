// The menu sheet's atlas description for menu_pack_fuzz (MenuPackEntry), as the bytes the menu reads.
package fuzzentry {
  import lumio.utils.ByteArray;

  public class MenuAtlasText extends ByteArray {
    public function MenuAtlasText() {
      super();
      writeUTFBytes(MenuPackEntry.description(MenuPackEntry.menuTextures()));
    }
  }
}
