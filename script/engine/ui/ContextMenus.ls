// The context menu a display object shows on a secondary click, and its items. This platform offers
// no context menus: both classes are stubs that keep no state, their built-in and clipboard item sets
// read false, and only the main player makes them (IllegalOperationError 3731 in a worker).
package lumio.ui {
  import lumio.display.NativeMenu;
  import lumio.display.NativeMenuItem;
  import lumio.net.URLRequest;

  public final class ContextMenu extends NativeMenu {
    public function ContextMenu() {
      super();
    }

    public static function get isSupported():Boolean { return false; }

    public function hideBuiltInItems():void {}
    override public function removeAllItems():void {}
    public function get builtInItems():ContextMenuBuiltInItems { return new ContextMenuBuiltInItems(); }
    public function set builtInItems(value:ContextMenuBuiltInItems):void {}
    public function get clipboardItems():ContextMenuClipboardItems { return new ContextMenuClipboardItems(); }
    public function set clipboardItems(value:ContextMenuClipboardItems):void {}
    public function get customItems():Array { return null; }
    public function set customItems(value:Array):void {}
    override public function get items():Array { return null; }
    override public function set items(value:Array):void {}
    public function get link():URLRequest { return null; }
    public function set link(value:URLRequest):void {}
    public function get clipboardMenu():Boolean { return false; }
    public function set clipboardMenu(value:Boolean):void {}
    override public function get numItems():int { return 0; }
    override public function getItemAt(index:int):NativeMenuItem { return null; }
    override public function addItemAt(item:NativeMenuItem, index:int):NativeMenuItem { return null; }
    override public function removeItemAt(index:int):NativeMenuItem { return null; }
    override public function containsItem(item:NativeMenuItem):Boolean { return false; }
    override public function getItemIndex(item:NativeMenuItem):int { return -1; }
    public function configureCustomItems():Array { return null; }
    override public function clone():NativeMenu { return new ContextMenu(); }
  }

  [native(cls="ContextMenuItemClass", instance="ContextMenuItemObject", methods="auto")]
  public final class ContextMenuItem extends NativeMenuItem {
    // The caption and flags are not kept.
    public function ContextMenuItem(caption:String, separatorBefore:Boolean = false, enabled:Boolean = true,
                                    visible:Boolean = true) {
      super("", false);
    }

    public function get caption():String { return null; }
    public function set caption(value:String):void {}
    public function get separatorBefore():Boolean { return false; }
    public function set separatorBefore(value:Boolean):void {}
    public function get visible():Boolean { return false; }
    public function set visible(value:Boolean):void {}
    override public function clone():NativeMenuItem { return new ContextMenuItem(caption, false, true, true); }
  }

  public final class ContextMenuBuiltInItems {
    public function ContextMenuBuiltInItems() {
      super();
    }

    public function get save():Boolean { return false; }
    public function set save(value:Boolean):void {}
    public function get zoom():Boolean { return false; }
    public function set zoom(value:Boolean):void {}
    public function get quality():Boolean { return false; }
    public function set quality(value:Boolean):void {}
    public function get play():Boolean { return false; }
    public function set play(value:Boolean):void {}
    public function get loop():Boolean { return false; }
    public function set loop(value:Boolean):void {}
    public function get rewind():Boolean { return false; }
    public function set rewind(value:Boolean):void {}
    public function get forwardAndBack():Boolean { return false; }
    public function set forwardAndBack(value:Boolean):void {}
    public function get print():Boolean { return false; }
    public function set print(value:Boolean):void {}
  }

  // Which clipboard commands a clipboard menu enables: none here.
  public final class ContextMenuClipboardItems {
    public function ContextMenuClipboardItems() {
      super();
    }

    public function get cut():Boolean { return false; }
    public function set cut(value:Boolean):void {}
    public function get copy():Boolean { return false; }
    public function set copy(value:Boolean):void {}
    public function get paste():Boolean { return false; }
    public function set paste(value:Boolean):void {}
    public function get clear():Boolean { return false; }
    public function set clear(value:Boolean):void {}
    public function get selectAll():Boolean { return false; }
    public function set selectAll(value:Boolean):void {}
    public function clone():ContextMenuClipboardItems { return null; }
  }
}
