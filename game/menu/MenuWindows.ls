// The windows of the open menu: which window each bar operation switches to and the button states it
// sets, the timing of a switch, and the about window's credit pictures with their places per language.
package pondwick.core {
  import skylark.display.DisplayObject;
  import skylark.display.DisplayObjectContainer;

  public class MenuWindows {
    public static const ABOUT:String = "okno_about";
    public static const THANKS:String = "okno_thanks";
    public static const CLOSE:String = "okno_close";
    public static const ACHIEVEMENTS:String = "okno_ach";
    public static const LOAD:String = "okno_load";
    public static const LOAD_CONFIRM:String = "load_confirm";
    public static const SERVICE:String = "okno_marrowby_service";

    // A switch pops the current window out at once and the new one in this much later, and ignores
    // clicks for longer than that.
    public static const SWITCH_DELAY:Number = 0.2;
    public static const SWITCH_LOCK:Number = 0.5;
    // The service window's container starts its pop from this scale, the others from the pop's own start.
    public static const SERVICE_START_SCALE:Number = 0.56;

    // The bar buttons whose states a switch sets, in the order of SWITCHES' state columns.
    public static const BAR_BUTTONS:Array = ["load", "about", "ach", "close"];
    // [operation, window, states of BAR_BUTTONS]: 2 marks the selected button, 1 the others.
    public static const SWITCHES:Array = [
      ["displayAboutMenu", ABOUT, [1, 2, 1, 1]],
      ["displayThanksMenu", THANKS, [1, 2, 1, 1]],
      ["displayExitMenu", CLOSE, [1, 1, 1, 2]],
      ["displayAchievementMenu", ACHIEVEMENTS, [1, 1, 2, 1]],
      ["displayLoadMenu", LOAD, [2, 1, 1, 1]],
      // The service window selects the service button ("buy") besides.
      ["displayMarrowbyServiceMenu", SERVICE, [1, 1, 1, 1]]];

    public static function switchOf(operation:String):Array {
      for each (var row:Array in SWITCHES) if (row[0] == operation) return row;
      return null;
    }

    // The credit pictures in drawing order: [name, lettered per language, x1, y1, x2, y2], the place
    // inside the about window for language 1 and for language 2 (Chinese, whose pictures end in "_ch").
    public static const ABOUT_PICTURES:Array = [
      ["aboutFernmoss", false, 0, 459, 0, 459],
      ["logoPondwick", true, 23, -348, 23, -334],
      ["tDesign", true, -412, 4, -415, 9],
      ["tSound", true, 95, 3, 91, 11],
      ["tPro", true, 459, 4, 453, 9],
      ["tBoss", true, -468, 306, -471, 313],
      ["tTech", true, -138, 298, -124, 313],
      ["tAssi", true, 237, 323, 230, 330],
      ["tThanks", true, 550, 270, 532, 268]];

    public static function languageSuffix(language:int):String { return language == 2 ? "_ch" : ""; }

    // The picture name and place of one row of ABOUT_PICTURES: {name, x, y}.
    public static function aboutPicture(row:Array, language:int):Object {
      var column:int = language == 2 ? 4 : 2;
      return {name: row[0] + (row[1] ? languageSuffix(language) : ""), x: row[column], y: row[column + 1]};
    }

    // Fills the about window: its image at the container's origin at `imageScale`, then every credit
    // picture of `pictures` (name to display object) at its place, later ones above earlier ones. The
    // container itself stays hidden until the window is shown.
    public static function buildAbout(container:DisplayObjectContainer, image:DisplayObject, pictures:Object,
                                      language:int, imageScale:Number):void {
      image.scaleX = image.scaleY = imageScale;
      image.x = image.y = 0;
      container.addChild(image);
      container.visible = false;
      for each (var row:Array in ABOUT_PICTURES) {
        var place:Object = aboutPicture(row, language);
        var picture:DisplayObject = pictures[place.name];
        picture.x = place.x;
        picture.y = place.y;
        picture.visible = true;
        container.addChild(picture);
      }
    }
  }
}
