// The compiled side of menu_pack_fuzz: the input as the menu pack through the menu's handler from the
// step after the file read. The script fuzz host has no GPU context and no bitmaps, so the sheets are
// built into their pixel bytes as the game builds them, stand-in textures of the sheets' size
// (StandInTexture) take the place of the bitmaps and their upload (and of the menu's one-pixel
// texture for the names no description holds), and the atlases are cut by
// descriptions naming every picture the layout asks for, one small region each (the movie's own
// descriptions are symbols of the game movie, which this host does not load). The menu, its layout and
// one tick are made once for the process, on the first input's sheets: the layout and the tick read the
// stand-in textures and the atlas texts, never the pack. Each input is then read into the sheets of
// that menu, the step that takes the pack.
// The sheets are split at 16 pixels square rather than the menu's 2,048: the same steps on a
// sixteen-thousandth of the bytes, not the tens of megabytes of the menu's sheets an input.
// The pack: the input itself when shorter than four bytes; otherwise its first four bytes (little
// endian) give the pack's length, up to two sheets and a kilobyte more, and the rest of the input
// fills it over and over, so that short, whole and long packs are all reached.
package fuzzentry {
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;

  import pondwick.core.MenuPictures;
  import pondwick.core.PondwickMenuDemo;
  import pondwick.core.SRoot;

  public class MenuPackEntry {
    private static const SHEET_EDGE:int = 16;
    private static const SHEET_BYTES:int = SHEET_EDGE * SHEET_EDGE * 4;

    private static var menu:PondwickMenuDemo;

    public static function run(input:ByteArray):ByteArray {
      if (menu == null) {
        menu = laidOutMenu(pack(input));
      } else {
        menu.readSheets(pack(input), SHEET_EDGE);
      }
      // Each sheet is whole whatever the pack's length: its first and last pixels.
      var answer:ByteArray = new ByteArray();
      for each (var sheet:ByteArray in [menu.sheetPixels1, menu.sheetPixels2]) {
        if (sheet.length != SHEET_BYTES) throw new Error("a sheet of " + sheet.length + " bytes");
        answer.writeUnsignedInt(sheet[0] << 24 | sheet[1] << 16 | sheet[2] << 8 | sheet[3]);
        answer.writeUnsignedInt(sheet[sheet.length - 1]);
      }
      answer.writeInt(menu.state);
      return answer;
    }

    // A menu whose sheets are read from the pack, laid out over stand-in textures and run for one tick.
    private static function laidOutMenu(sheets:ByteArray):PondwickMenuDemo {
      var made:PondwickMenuDemo = new PondwickMenuDemo();
      var root:SRoot = new SRoot();
      root.pondwickMenu = made;
      made.sRoot = root;
      made.menu1PngAtlasXml = MenuAtlasText;
      made.achiAtlasXml = AchievementAtlasText;
      made.readSheets(sheets, SHEET_EDGE);
      made.texture1 = new StandInTexture(PondwickMenuDemo.SHEET_EDGE, PondwickMenuDemo.SHEET_EDGE);
      made.textureAchi = new StandInTexture(PondwickMenuDemo.SHEET_EDGE, PondwickMenuDemo.SHEET_EDGE);
      made.missingTexture = new StandInTexture(1, 1);
      made.buildLayout();
      made.tick();
      made.removeInteraction();
      return made;
    }

    private static function pack(input:ByteArray):ByteArray {
      if (input.length < 4) return input;
      input.endian = Endian.LITTLE_ENDIAN;
      input.position = 0;
      var length:uint = input.readUnsignedInt() % (2 * SHEET_BYTES + 1025);
      var fill:ByteArray = new ByteArray();
      input.readBytes(fill, 0, input.bytesAvailable);
      var bytes:ByteArray = new ByteArray();
      if (fill.length == 0) {
        bytes.length = length;
        return bytes;
      }
      // The fill doubled while it stays within the length, then the rest from its start.
      bytes.writeBytes(fill);
      while (bytes.length * 2 <= length) {
        var doubled:ByteArray = new ByteArray();
        doubled.writeBytes(bytes);
        doubled.writeBytes(bytes);
        bytes = doubled;
      }
      if (bytes.length < length) {
        var rest:ByteArray = new ByteArray();
        rest.writeBytes(bytes, 0, length - bytes.length);
        bytes.writeBytes(rest);
      }
      bytes.length = length;
      return bytes;
    }

    // An atlas description of the texture names given, each an 8 x 8 region of its own on a grid.
    public static function description(names:Array):String {
      var text:String = "<TextureAtlas>";
      for (var i:int = 0; i < names.length; ++i) {
        text += '<SubTexture name="' + names[i] + '" x="' + (i % 256) * 8 + '" y="' + int(i / 256) * 8 +
                '" width="8" height="8" pivotX="4" pivotY="4"/>';
      }
      return text + "</TextureAtlas>";
    }

    // The menu sheet's texture names: its pictures and both letterings of the credits.
    public static function menuTextures():Array {
      var names:Array = [];
      for each (var name:String in MenuPictures.MENU) names.push(name + "0000");
      for each (var credit:String in MenuPictures.CREDITS) names.push(credit + "0000", credit + "_ch0000");
      return names;
    }

    // The achievement sheet's texture names, as the menu maps its pictures to them.
    public static function achievementTextures():Array {
      var names:Array = [];
      for each (var name:String in MenuPictures.ACHIEVEMENT_PARTS.concat(MenuPictures.ACHIEVEMENT_PICTURES)) {
        var texture:String = MenuPictures.achievementTexture(name);
        if (texture != "" && names.indexOf(texture) < 0) names.push(texture);
      }
      return names;
    }
  }
}
