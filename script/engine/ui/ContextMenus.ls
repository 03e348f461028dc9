// The context menu a display object shows, and the clipboard commands it offers for editable text.
package lumio.ui {
  import lumio.display.NativeMenu;
  import lumio.net.URLRequest;

  public final class ContextMenu extends NativeMenu {
    // True shows the clipboard commands of clipboardItems in place of the other items.
    public var clipboardMenu:Boolean;
    public var clipboardItems:ContextMenuClipboardItems;
    // The link under the mouse when the menu opened over text, or null.
    public var link:URLRequest;
    public var customItems:Array = [];

    public function ContextMenu() {
      super();
      clipboardItems = new ContextMenuClipboardItems();
    }
  }

  // Which clipboard commands a clipboard menu enables.
  public final class ContextMenuClipboardItems {
    public var cut:Boolean;
    public var copy:Boolean;
    public var paste:Boolean;
    public var clear:Boolean;
    public var selectAll:Boolean = true;

    public function ContextMenuClipboardItems() {
    }

    public function clone():ContextMenuClipboardItems {
      var items:ContextMenuClipboardItems = new ContextMenuClipboardItems();
      items.cut = cut;
      items.copy = copy;
      items.paste = paste;
      items.clear = clear;
      items.selectAll = selectAll;
      return items;
    }
  }
}
