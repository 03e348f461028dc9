// A display object that takes input. The input properties are natives; the context menu is written
// here: an assigned menu, the clipboard menu of editable text, or the default edit menu built from
// the native edit commands.
package lumio.display {
  import lumio.events.Event;
  import lumio.events.MouseEvent;
  import lumio.geom.Rectangle;
  import lumio.net.URLRequest;
  import lumio.ui.ContextMenu;
  import lumio.ui.ContextMenuClipboardItems;

  public class InteractiveObject extends DisplayObject {

    // A container only listens for the context menu event once a menu is assigned to it.
    public function InteractiveObject() {
      super();
      if (!(this is DisplayObjectContainer)) listenForContextMenu();
    }

    public native function get tabEnabled():Boolean;
    public native function set tabEnabled(value:Boolean):void;
    public native function get tabIndex():int;
    public native function set tabIndex(value:int):void;
    public native function get focusRect():Object;
    public native function set focusRect(value:Object):void;
    public native function get mouseEnabled():Boolean;
    public native function set mouseEnabled(value:Boolean):void;
    public native function get doubleClickEnabled():Boolean;
    public native function set doubleClickEnabled(value:Boolean):void;
    public native function get accessibilityImplementation():Object;
    public native function set accessibilityImplementation(value:Object):void;
    public native function get needsSoftKeyboard():Boolean;
    public native function set needsSoftKeyboard(value:Boolean):void;
    public native function requestSoftKeyboard():Boolean;
    // The area the soft keyboard keeps in view (the same object, not a copy), or null.
    public native function get softKeyboardInputAreaOfInterest():Rectangle;
    public native function set softKeyboardInputAreaOfInterest(value:Rectangle):void;

    // The localised label of an edit command's menu item.
    private native function _getEditString(key:String):String;
    // Runs an edit command ("cut", "copy", "paste", "clear", "selectAll") on this object's text.
    private native function _doCommand(command:String):void;
    private native function _setContextMenuOwner():void;
    // True for editable text.
    private native function _isRichTextEditor():Boolean;
    // The link under the mouse, or null.
    private native function _getTextLinkAtMouse(event:MouseEvent):String;
    private native function _textCanCut():Boolean;
    private native function _textCanCopy():Boolean;
    private native function _textCanPaste():Boolean;
    private native function _textCanClear():Boolean;
    // The context menu and the default edit items, held by the native object (no script variables:
    // the subclasses' native objects extend past this class).
    private native function get _menuState():Object;
    private native function set _menuState(value:Object):void;

    private function menuState():Object {
      var state:Object = _menuState;
      if (state == null) {
        state = {menu: null, cut: null, copy: null, paste: null, clear: null, selectAll: null};
        _menuState = state;
      }
      return state;
    }

    // The listener goes in again on every assignment (the event model keeps one); null keeps it.
    public function set contextMenu(value:NativeMenu):void {
      listenForContextMenu();
      menuState().menu = value;
    }

    // Editable text without an assigned menu gets a clipboard menu, made once, or else the default
    // edit menu.
    public function get contextMenu():NativeMenu {
      var state:Object = menuState();
      if (_isRichTextEditor() && state.menu == null) {
        var menu:ContextMenu = new ContextMenu();
        if (menu.hasOwnProperty("clipboardItems")) {
          state.menu = menu;
          menu["clipboardItems"] = clipboardItems;
          menu["clipboardMenu"] = true;
          configureClipboardItems(menu["clipboardItems"]);
        } else {
          state.menu = _defaultLU9ContextMenu();
        }
      }
      return state.menu;
    }

    // A new set on every read.
    public function get clipboardItems():ContextMenuClipboardItems {
      return new ContextMenuClipboardItems();
    }

    // What the text allows now; select all always.
    public function configureClipboardItems(items:ContextMenuClipboardItems):void {
      items.cut = _textCanCut();
      items.copy = _textCanCopy();
      items.paste = _textCanPaste();
      items.clear = _textCanClear();
      items.selectAll = true;
    }

    private function listenForContextMenu():void {
      addEventListener(MouseEvent.CONTEXT_MENU, onContextMenuEvent, false, -1, true);
    }

    // The default edit menu: cut, copy, paste, delete and select all, each running its command on
    // this object when selected.
    private function _defaultLU9ContextMenu():NativeMenu {
      var menu:NativeMenu = new NativeMenu();
      var state:Object = menuState();
      state.cut = addEditItem(menu, "EDIT__CUT", "cut", _textCanCut());
      state.copy = addEditItem(menu, "EDIT__COPY", "copy", _textCanCopy());
      state.paste = addEditItem(menu, "EDIT__PASTE", "paste", _textCanPaste());
      state.clear = addEditItem(menu, "EDIT__DELETE", "clear", _textCanClear());
      state.selectAll = addEditItem(menu, "EDIT__SELECT_ALL", "selectAll", true);
      return menu;
    }

    private function addEditItem(menu:NativeMenu, labelKey:String, command:String, enabled:Boolean):NativeMenuItem {
      var item:NativeMenuItem = new NativeMenuItem(_getEditString(labelKey));
      menu.addItem(item);
      var target:InteractiveObject = this;
      item.addEventListener(Event.SELECT, function(event:Event):void { target._doCommand(command); });
      item.enabled = enabled;
      return item;
    }

    private function refreshEditItems():void {
      var state:Object = menuState();
      state.cut.enabled = _textCanCut();
      state.copy.enabled = _textCanCopy();
      state.paste.enabled = _textCanPaste();
      state.clear.enabled = _textCanClear();
      state.selectAll.enabled = true;
    }

    // Shows the menu at the mouse, unless a listener prevented it. Editable text first brings its
    // clipboard items and the link under the mouse up to date; the default edit menu its enabled flags.
    private function onContextMenuEvent(event:MouseEvent):void {
      if (event.isDefaultPrevented()) return;
      var menu:NativeMenu = contextMenu;
      if (menu == null) return;
      _setContextMenuOwner();
      if (_isRichTextEditor()) {
        var shown:Object = menuState().menu;
        if (shown.hasOwnProperty("clipboardItems")) {
          var items:ContextMenuClipboardItems = shown["clipboardItems"];
          if (items != null) configureClipboardItems(items);
          var link:String = _getTextLinkAtMouse(event);
          shown["link"] = link ? new URLRequest(link) : null;
        } else if (menuState().cut != null) {
          refreshEditItems();
        }
      }
      menu.dispatchContextMenuSelect(event);
      menu.display(stage, event.stageX, event.stageY);
      event.stopPropagation();
    }
  }
}
