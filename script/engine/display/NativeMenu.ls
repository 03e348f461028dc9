// Desktop menus do not exist on this platform: the menu and its items are stubs that keep no state.
// Their native peers pair them with platform menus and turn the platform's notices into events.
// Only the main player makes menus and items (IllegalOperationError 3731 in a worker).
package lumio.display {
  import lumio.events.EventDispatcher;
  import lumio.events.KeyboardEvent;

  [native(cls="NativeMenuClass", instance="NativeMenuObject", methods="auto")]
  public class NativeMenu extends EventDispatcher {
    public function NativeMenu() {
      super();
    }

    public static function get isSupported():Boolean { return false; }

    public function addItem(item:NativeMenuItem):NativeMenuItem { return null; }
    public function addSubmenu(submenu:NativeMenu, label:String):NativeMenuItem { return null; }
    public function addSubmenuAt(submenu:NativeMenu, index:int, label:String):NativeMenuItem { return null; }
    public function removeItem(item:NativeMenuItem):NativeMenuItem { return null; }
    public function getItemByName(name:String):NativeMenuItem { return null; }
    public function get parent():NativeMenu { return null; }
    public function setItemIndex(item:NativeMenuItem, index:int):void {}
    public function dispatchContextMenuSelect(event:Object):void {}
    public function performKeyEquivalent(event:KeyboardEvent, index:int = -1):Boolean { return false; }
    public function willPerformKeyEquivalent(event:KeyboardEvent):Boolean { return false; }

    public function get numItems():int { return 0; }
    public function get items():Array { return null; }
    public function set items(value:Array):void {}
    public function addItemAt(item:NativeMenuItem, index:int):NativeMenuItem { return null; }
    public function getItemAt(index:int):NativeMenuItem { return null; }
    public function removeItemAt(index:int):NativeMenuItem { return null; }
    public function containsItem(item:NativeMenuItem):Boolean { return false; }
    public function getItemIndex(item:NativeMenuItem):int { return -1; }
    public function removeAllItems():void {}
    public function display(stage:Stage, stageX:Number, stageY:Number):void {}
    public function clone():NativeMenu { return new NativeMenu(); }
  }

  // Items, unlike menus, are made in workers too: their instances need no main player.
  [native(cls="NativeMenuItemClass", instance="NativeMenuItemObject", methods="auto", create="instance")]
  public class NativeMenuItem extends EventDispatcher {
    // The label and the separator flag are not kept.
    public function NativeMenuItem(label:String = "", isSeparator:Boolean = false) {
      super();
    }

    public function get enabled():Boolean { return false; }
    public function set enabled(value:Boolean):void {}
    public function performKeyEquivalent(event:KeyboardEvent):Boolean { return false; }
    public function willPerformKeyEquivalent(event:KeyboardEvent):Boolean { return false; }

    public function get label():String { return null; }
    public function set label(value:String):void {}
    public function get name():String { return null; }
    public function set name(value:String):void {}
    public function get keyEquivalent():String { return null; }
    public function set keyEquivalent(value:String):void {}
    public function get checked():Boolean { return false; }
    public function set checked(value:Boolean):void {}
    public function get isSeparator():Boolean { return false; }
    public function get mnemonicIndex():int { return 0; }
    public function set mnemonicIndex(value:int):void {}
    public function get keyEquivalentModifiers():Array { return null; }
    public function set keyEquivalentModifiers(value:Array):void {}
    public function get submenu():NativeMenu { return null; }
    public function set submenu(value:NativeMenu):void {}
    public function get menu():NativeMenu { return null; }
    public function get data():Object { return null; }
    public function set data(value:Object):void {}

    public function clone():NativeMenuItem { return new NativeMenuItem("", false); }

    // A fixed text, whatever the item.
    override public function toString():String {
      return "[NativeMenuItem label=null keyEquivalent=null keyEquivalentChar=0 keyEquivalentModifiers=null]";
    }
  }
}
