// Context menus of display objects: which objects have one (an assigned menu; a text field once its
// text is markup gets a clipboard menu of its own, made once; others none), and the context menu
// event: an object with a menu shows it and stops the event, unless a listener before it prevented the
// default; without a menu the event goes on to the parents.
package {
  import lumio.display.InteractiveObject;
  import lumio.display.MovieClip;
  import lumio.display.NativeMenu;
  import lumio.display.Sprite;
  import lumio.events.MouseEvent;
  import lumio.text.TextField;
  import lumio.ui.ContextMenu;
  import vexcore.getQualifiedClassName;

  public class context_menu_events extends MovieClip {
    public function context_menu_events() {
      var holder:Sprite = new Sprite();
      addChild(holder);
      var heard:Array = [];
      holder.addEventListener(MouseEvent.CONTEXT_MENU, function(event:MouseEvent):void { heard.push("holder"); });

      var plain:Sprite = new Sprite();
      var assigned:Sprite = new Sprite();
      var menu:ContextMenu = new ContextMenu();
      assigned.contextMenu = menu;
      var prevented:Sprite = new Sprite();
      prevented.contextMenu = new ContextMenu();
      prevented.addEventListener(MouseEvent.CONTEXT_MENU, function(event:MouseEvent):void { event.preventDefault(); });
      var plainText:TextField = new TextField();
      plainText.text = "plain";
      var richText:TextField = new TextField();
      richText.htmlText = "<b>rich</b>";

      var rows:Array = [["a sprite", plain], ["a sprite with a menu", assigned],
                        ["a menu, the default prevented", prevented], ["a text field", plainText],
                        ["a text field of markup", richText]];
      for each (var row:Array in rows) {
        var target:InteractiveObject = row[1];
        holder.addChild(target);
        var shown:NativeMenu = target.contextMenu;
        heard.length = 0;
        target.dispatchEvent(new MouseEvent(MouseEvent.CONTEXT_MENU, true, true, 1, 1));
        trace(row[0] + ": menu " + (shown == null ? "none" : getQualifiedClassName(shown)) + ", read again the same " +
              (target.contextMenu == shown) + ", the event reached " + (heard.join(",") || "no parent"));
      }
      trace("the assigned menu is returned " + (assigned.contextMenu == menu));
    }
  }
}
