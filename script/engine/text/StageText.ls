// A native text input over the stage: a host text control the player keeps beside the display list,
// placed by a viewport rectangle in stage coordinates. Its text, selection, limits and typing live in
// the natives' host control; the look is kept here and handed to it when it draws. A hidden sprite
// (StageTextImpl) stands for it in the stage's focus and keyboard handling.
package lumio.text {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.display.Stage;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.events.FocusEvent;
  import lumio.events.FullScreenEvent;
  import lumio.events.KeyboardEvent;
  import lumio.events.SoftKeyboardEvent;
  import lumio.geom.Rectangle;
  import lumio.ui.Keyboard;

  public final class AutoCapitalize {
    public static const NONE:String = "none";
    public static const WORD:String = "word";
    public static const SENTENCE:String = "sentence";
    public static const ALL:String = "all";
  }

  public final class ReturnKeyLabel {
    public static const DEFAULT:String = "default";
    public static const DONE:String = "done";
    public static const GO:String = "go";
    public static const NEXT:String = "next";
    public static const SEARCH:String = "search";
  }

  public final class SoftKeyboardType {
    public static const DEFAULT:String = "default";
    public static const PUNCTUATION:String = "punctuation";
    public static const URL:String = "url";
    public static const NUMBER:String = "number";
    public static const CONTACT:String = "contact";
    public static const EMAIL:String = "email";
    public static const PHONE:String = "phone";
    public static const DECIMAL:String = "decimalpad";
  }

  public final class StageTextClearButtonMode {
    public static const NEVER:String = "never";
    public static const WHILE_EDITING:String = "whileEditing";
    public static const UNLESS_EDITING:String = "unlessEditing";
    public static const ALWAYS:String = "always";
  }

  public final class StageTextInitOptions {
    public var multiline:Boolean;

    public function StageTextInitOptions(multiline:Boolean = false) {
      super();
      this.multiline = multiline;
    }
  }

  [native(cls="StageTextClass", instance="StageTextObject", methods="auto")]
  public class StageText extends EventDispatcher {
    // A viewport edge that was never set.
    private static const kUnset:Number = 134217727;
    private static const kReturnKeyLabels:Array = ["default", "done", "go", "next", "search"];
    private static const kTextAligns:Array = ["left", "right", "center", "justify", "start", "end"];
    private static const kKeyboardTypes:Array = ["default", "punctuation", "url", "number", "contact", "email",
                                                 "phone", "decimalpad"];
    private static const kAutoCapitalizes:Array = ["none", "word", "sentence", "all"];

    private var _impl:StageTextImpl;
    private var _live:Boolean;
    private var _multiline:Boolean;
    private var _x:Number = kUnset;
    private var _y:Number = kUnset;
    private var _right:Number = kUnset;
    private var _bottom:Number = kUnset;
    private var _fontFamily:String = null;
    private var _fontSize:int = 12;
    private var _color:uint = 0xFF000000;
    private var _bold:Boolean = false;
    private var _italic:Boolean = false;
    private var _maxChars:int = 0;
    private var _restrict:String = null;
    private var _returnKeyLabel:int = 0;
    private var _textAlign:int = 4;
    private var _keyboardType:int = 0;
    private var _autoCapitalize:int = 0;
    private var _autoCorrect:Boolean = false;
    private var _locale:String = "en";
    private var _visible:Boolean;
    // Set while the stage shows full screen without keyboard interaction.
    private var _interactionDisabled:Boolean;

    public function StageText(initOptions:StageTextInitOptions = null) {
      if (initOptions == null) initOptions = new StageTextInitOptions(false);
      super();
      init(initOptions);
    }

    private function init(options:StageTextInitOptions):void {
      _multiline = options.multiline;
      createHost(_multiline);
      _live = true;
      _visible = contentVersion >= 14;
      _impl = new StageTextImpl();
      _impl.owner = this;
      _impl.width = 0;
      _impl.height = 0;
      hostSetEditable(true);
      _impl.needsSoftKeyboard = true;
      // The keyboard's area leaves the stage before anyone hears that the keyboard went.
      addEventListener(SoftKeyboardEvent.SOFT_KEYBOARD_DEACTIVATE, keyboardGone, false, 2147483647);
    }

    private function keyboardGone(e:Event):void {
      setKeyboardRect(false);
    }

    // The stage's softKeyboardRect: the area of the device's keyboard, or empty.
    private function setKeyboardRect(shown:Boolean):void {
      if (_impl != null && _impl.stage != null) hostSetKeyboardRect(_impl.stage, shown);
    }

    // Error 3694 once dispose() has run.
    private function checkLive():void {
      if (!_live) Error.throwError(Error, 3694);
    }

    private static function enumIndex(names:Array, value:String, property:String):int {
      var index:int = names.indexOf(value);
      if (index < 0) Error.throwError(ArgumentError, 2008, property);
      return index;
    }

    public function get text():String { checkLive(); return hostText; }
    public function set text(value:String):void { checkLive(); hostText = value == null ? "" : value; }

    public function get editable():Boolean { checkLive(); return hostEditable && !_interactionDisabled; }
    public function set editable(value:Boolean):void {
      checkLive();
      hostSetEditable(value);
      _impl.needsSoftKeyboard = value;
    }

    public function set clearButtonMode(value:String):void {
      if (apiVersion < 56) return;
      checkLive();
    }

    public function get fontFamily():String { checkLive(); return _fontFamily; }
    public function set fontFamily(value:String):void { checkLive(); _fontFamily = value; updateOverlay(); }

    public function get fontSize():int { checkLive(); return _fontSize; }
    public function set fontSize(value:int):void { checkLive(); _fontSize = value; updateOverlay(); }

    public function get color():uint { checkLive(); return _color & 0xFFFFFF; }
    public function set color(value:uint):void { checkLive(); _color = value | 0xFF000000; updateOverlay(); }

    public function get fontWeight():String { checkLive(); return _bold ? "bold" : "normal"; }
    public function set fontWeight(value:String):void {
      checkLive();
      if (value != "bold" && value != "normal") Error.throwError(ArgumentError, 2008, "fontWeight");
      _bold = value == "bold";
      updateOverlay();
    }

    public function get fontPosture():String { checkLive(); return _italic ? "italic" : "normal"; }
    public function set fontPosture(value:String):void {
      checkLive();
      if (value != "italic" && value != "normal") Error.throwError(ArgumentError, 2008, "fontPosture");
      _italic = value == "italic";
      updateOverlay();
    }

    public function get displayAsPassword():Boolean { checkLive(); return hostPassword; }
    public function set displayAsPassword(value:Boolean):void { checkLive(); hostPassword = value; }

    public function get maxChars():int { checkLive(); return _maxChars; }
    public function set maxChars(value:int):void {
      checkLive();
      _maxChars = value;
      hostSetLimits(uint(value), _restrict);
    }

    public function get restrict():String { checkLive(); return _restrict; }
    public function set restrict(value:String):void {
      checkLive();
      _restrict = value;
      hostSetLimits(uint(_maxChars), value);
    }

    public function get returnKeyLabel():String { checkLive(); return kReturnKeyLabels[_returnKeyLabel]; }
    public function set returnKeyLabel(value:String):void {
      checkLive();
      _returnKeyLabel = enumIndex(kReturnKeyLabels, value, "returnKeyLabel");
    }

    public function get textAlign():String { checkLive(); return kTextAligns[_textAlign]; }
    public function set textAlign(value:String):void {
      checkLive();
      _textAlign = enumIndex(kTextAligns, value, "textAlign");
      updateOverlay();
    }

    public function get softKeyboardType():String { checkLive(); return kKeyboardTypes[_keyboardType]; }
    public function set softKeyboardType(value:String):void {
      checkLive();
      var index:int = enumIndex(kKeyboardTypes, value, "softKeyboardType");
      // The phone and decimal pads came with a later application version.
      if (index >= 6 && apiVersion < 68) Error.throwError(ArgumentError, 2008, "softKeyboardType");
      _keyboardType = index;
    }

    public function get autoCapitalize():String { checkLive(); return kAutoCapitalizes[_autoCapitalize]; }
    public function set autoCapitalize(value:String):void {
      checkLive();
      _autoCapitalize = enumIndex(kAutoCapitalizes, value, "autoCapitalize");
    }

    public function get autoCorrect():Boolean { checkLive(); return _autoCorrect; }
    public function set autoCorrect(value:Boolean):void { checkLive(); _autoCorrect = value; }

    public function get locale():String { checkLive(); return _locale; }
    public function set locale(value:String):void { checkLive(); _locale = value; }

    public function get visible():Boolean { checkLive(); return _visible; }
    public function set visible(value:Boolean):void { checkLive(); _visible = value; updateOverlay(); }

    public function get multiline():Boolean { return _multiline; }

    public function get selectionAnchorIndex():int { checkLive(); return hostSelectionAnchor; }
    public function get selectionActiveIndex():int { checkLive(); return hostSelectionActive; }

    public function selectRange(anchorIndex:int, activeIndex:int):void {
      checkLive();
      hostSelect(anchorIndex, activeIndex);
    }

    public function get stage():Stage { return _impl != null ? _impl.stage : null; }
    public function set stage(value:Stage):void {
      checkLive();
      var current:Stage = _impl.stage;
      if (value == current) return;
      if (current != null) {
        try { _impl.removeFullScreenListeners(); } catch (e:*) {}
        // A field that leaves the stage while edited takes the keyboard with it.
        var edited:Boolean = hostEditing;
        if (edited && contentVersion >= 14) hostSetKeyboardRect(current, false);
        hostEndEditing();
        current.removeChild(_impl);
        if (edited) keyboardHidden();
        if (value == null) {
          updateOverlay();
          return;
        }
      }
      value.addChild(_impl);
      viewportChanged();
      try { _impl.addFullScreenListeners(); } catch (e:*) {}
    }

    private function get viewportSet():Boolean {
      return _x != kUnset && _y != kUnset && _right != kUnset && _bottom != kUnset;
    }

    public function get viewPort():Rectangle {
      if (!viewportSet) return new Rectangle(0, 0, 0, 0);
      return new Rectangle(_x, _y, _right - _x, _bottom - _y);
    }
    public function set viewPort(rect:Rectangle):void {
      checkLive();
      if (rect == null) Error.throwError(TypeError, 2007, "rect");
      if (!isFinite(rect.x) || !isFinite(rect.y) || !isFinite(rect.width) || !isFinite(rect.height)) {
        Error.throwError(ArgumentError, 2004);
      }
      var right:Number = rect.x + rect.width;
      var bottom:Number = rect.y + rect.height;
      if (rect.y > 8191 || rect.x < -8192 || rect.x > 8191 || rect.y < -8192 || right > 8191 || bottom > 8191) {
        Error.throwError(ArgumentError, 2006);
      }
      if (rect.width < 0 || rect.height < 0) Error.throwError(ArgumentError, 2004);
      if (rect.x == _x && rect.y == _y && right == _right && bottom == _bottom) return;
      _x = rect.x;
      _y = rect.y;
      _right = right;
      _bottom = bottom;
      viewportChanged();
    }

    // The host control follows the viewport; on a stage each move completes with "complete".
    private function viewportChanged():void {
      updateOverlay();
      if (_impl.stage != null) dispatchEvent(new Event(Event.COMPLETE));
    }

    // The host control is shown over the stage's frames while it is on a stage with a viewport and
    // visible, in the current look.
    private function updateOverlay():void {
      var shown:Boolean = _impl.stage != null && _visible && viewportSet;
      hostPlace(shown, shown ? _x : 0, shown ? _y : 0, shown ? _right - _x : 0, shown ? _bottom - _y : 0,
                _fontFamily, _fontSize, _color, _bold, _italic, _textAlign);
    }

    public function assignFocus():void {
      checkLive();
      if (!editable || _impl.stage == null) return;
      _impl.stage.focus = _impl;
      beginEditing();
    }

    // The host control takes the keyboard: "focusIn", then the keyboard's coming (which a listener of
    // "softKeyboardActivating" may refuse: typing then reaches nothing). A listener that disposes the
    // field ends it there.
    private function beginEditing():void {
      if (!_live || hostEditing) return;
      dispatchEvent(new FocusEvent(FocusEvent.FOCUS_IN, false, false, null, false, 0, "none"));
      if (!_live) return;
      setKeyboardRect(false);
      var activating:SoftKeyboardEvent = new SoftKeyboardEvent(SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATING, false, true,
                                                               null, "contentTriggered");
      if (!dispatchEvent(activating) || !_live) return;
      hostBeginEditing();
      setKeyboardRect(true);
      dispatchEvent(new SoftKeyboardEvent(SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATE, false, false, null,
                                          "contentTriggered"));
    }

    // The field's sprite lost the focus: editing ends, the keyboard goes, then "focusOut".
    internal function focusLost():void {
      if (!_live) return;
      if (hostEditing) {
        hostEndEditing();
        keyboardHidden();
      }
      dispatchEvent(new FocusEvent(FocusEvent.FOCUS_OUT, false, false, null, false, 0, "none"));
    }

    // The keyboard went after the editing had ended: content before version 15 hears of it only when
    // the field still edited as the keyboard began to go, which it no longer did.
    private function keyboardHidden():void {
      if (contentVersion < 15) return;
      dispatchEvent(new SoftKeyboardEvent(SoftKeyboardEvent.SOFT_KEYBOARD_DEACTIVATE, false, false, null,
                                          "contentTriggered"));
    }

    internal function displayStateChanged():void {
      _interactionDisabled = _impl.stage != null && _impl.stage.displayState == "fullScreen";
    }

    // The sprite's soft-keyboard events, told again on this object; answers whether one was refused.
    internal function relayKeyboardEvent(type:String, triggerType:String):Boolean {
      if (!_live) return false;
      return !dispatchEvent(new SoftKeyboardEvent(type, false, type == SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATING,
                                                  null, triggerType == null ? "contentTriggered" : triggerType));
    }

    public function drawViewPortToBitmapData(bitmap:BitmapData):void {
      if (bitmap == null) Error.throwError(TypeError, 2007, "bitmap");
      checkLive();
      var vw:Number = viewportSet ? _right - _x : 0;
      var vh:Number = viewportSet ? _bottom - _y : 0;
      var scale:Number = 1;
      if (vw != bitmap.width || vh != bitmap.height) {
        scale = _impl.stage != null ? _impl.stage.contentsScaleFactor : 0;
        if (scale == 0 || vw * scale != bitmap.width || vh * scale != bitmap.height) {
          Error.throwError(ArgumentError, 2004);
        }
      }
      // A hidden field is drawn all the same.
      hostDraw(bitmap, scale, _fontFamily, _fontSize, _color, _bold, _italic, _textAlign);
    }

    public function dispose():void {
      checkLive();
      stage = null;
      destroyHost();
      _live = false;
      _impl.owner = null;
      _impl = null;
    }

    private native function createHost(multiline:Boolean):void;
    private native function destroyHost():void;
    private native function get contentVersion():int;
    private native function get apiVersion():int;
    private native function get hostText():String;
    private native function set hostText(value:String):void;
    private native function get hostEditable():Boolean;
    private native function hostSetEditable(value:Boolean):void;
    private native function get hostPassword():Boolean;
    private native function set hostPassword(value:Boolean):void;
    private native function hostSetLimits(maxChars:uint, restrict:String):void;
    private native function get hostSelectionAnchor():int;
    private native function get hostSelectionActive():int;
    private native function hostSelect(anchor:int, active:int):void;
    private native function get hostEditing():Boolean;
    private native function hostBeginEditing():void;
    private native function hostEndEditing():void;
    private native function hostSetKeyboardRect(stage:Stage, shown:Boolean):void;
    private native function hostPlace(shown:Boolean, x:Number, y:Number, width:Number, height:Number,
                                      family:String, size:int, color:uint, bold:Boolean, italic:Boolean,
                                      align:int):void;
    private native function hostDraw(bitmap:BitmapData, scale:Number, family:String, size:int, color:uint,
                                     bold:Boolean, italic:Boolean, align:int):void;
  }

  // The stage's stand-in for a StageText: a sprite with no size that holds the focus while the text is
  // edited, keeps Tab from moving it away, hands the system keys to the stage and turns focus loss,
  // soft-keyboard and full-screen events into calls of its StageText.
  public class StageTextImpl extends Sprite {
    internal var owner:StageText;

    public function StageTextImpl() {
      super();
      focusRect = false;
      tabIndex = -1;
      tabEnabled = true;
      addEventListener(FocusEvent.KEY_FOCUS_CHANGE, onKeyFocusChange);
      addEventListener(KeyboardEvent.KEY_DOWN, onKeyDown, false, 2147483647);
      addEventListener(KeyboardEvent.KEY_UP, onKeyUp, false, 2147483647);
      addMyListeners();
    }

    private function addMyListeners():void {
      addEventListener(FocusEvent.FOCUS_OUT, focusOutHandler);
      var self:StageTextImpl = this;
      addEventListener(SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATE, function(e:SoftKeyboardEvent):void {
        e.stopImmediatePropagation();
        self.onNativeSoftKeyboardActivate();
      });
      addEventListener(SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATING, function(e:SoftKeyboardEvent):void {
        e.stopImmediatePropagation();
        if (self.onNativeSoftKeyboardActivating()) e.preventDefault();
      });
      addEventListener(SoftKeyboardEvent.SOFT_KEYBOARD_DEACTIVATE, function(e:SoftKeyboardEvent):void {
        e.stopImmediatePropagation();
        self.onNativeSoftKeyboardDeactivate(e.triggerType);
      });
    }

    private static function isSystemKey(code:uint):Boolean {
      return code == Keyboard.BACK || code == Keyboard.MENU || code == Keyboard.SEARCH;
    }

    private function focusOutHandler(e:Event):void {
      e.stopImmediatePropagation();
      onNativeFocusOut();
    }

    private function onKeyDown(e:KeyboardEvent):void {
      if (!isSystemKey(e.keyCode)) return;
      if (stage != null) {
        var handled:Boolean = stage.dispatchEvent(e);
        e.stopImmediatePropagation();
        if (handled) return;
      } else {
        e.stopImmediatePropagation();
      }
      e.preventDefault();
    }

    private function onKeyUp(e:KeyboardEvent):void {
      if (!isSystemKey(e.keyCode)) return;
      if (stage != null) stage.dispatchEvent(e);
      e.stopImmediatePropagation();
    }

    // Tab never moves the focus away from the text.
    private function onKeyFocusChange(e:Event):void {
      e.preventDefault();
    }

    internal function addFullScreenListeners():void {
      stage.addEventListener(FullScreenEvent.FULL_SCREEN, onFullScreenEvent);
    }

    internal function removeFullScreenListeners():void {
      stage.removeEventListener(FullScreenEvent.FULL_SCREEN, onFullScreenEvent);
    }

    private function onFullScreenEvent(e:Event):void {
      onNativeDisplayStateChangeForStage();
    }

    // Relays the events of another dispatcher to a StageText.
    public function addListenersForASImpl(st:StageText, obj:EventDispatcher):void {
      removeEventListener(FocusEvent.FOCUS_OUT, focusOutHandler);
      var focusTypes:Array = [FocusEvent.FOCUS_OUT, FocusEvent.FOCUS_IN, FocusEvent.KEY_FOCUS_CHANGE,
                              FocusEvent.MOUSE_FOCUS_CHANGE];
      for each (var focusType:String in focusTypes) {
        obj.addEventListener(focusType, function(e:FocusEvent):void {
          var accepted:Boolean = st.dispatchEvent(new FocusEvent(e.type, false, e.cancelable, e.relatedObject,
                                                                 e.shiftKey, e.keyCode, "none"));
          e.stopImmediatePropagation();
          if (!accepted && e.type == FocusEvent.MOUSE_FOCUS_CHANGE) e.preventDefault();
        });
      }
      obj.addEventListener(Event.CHANGE, function(e:Event):void {
        st.dispatchEvent(new Event(e.type, false, e.cancelable));
        e.stopImmediatePropagation();
      });
      var relayKey:Function = function(e:KeyboardEvent):void {
        // The editing shortcuts stay with the dispatcher.
        if (e.type == KeyboardEvent.KEY_DOWN && e.ctrlKey &&
            (e.keyCode == Keyboard.A || e.keyCode == Keyboard.X || e.keyCode == Keyboard.C || e.keyCode == Keyboard.V)) {
          return;
        }
        var accepted:Boolean = st.dispatchEvent(new KeyboardEvent(e.type, false, e.cancelable, e.charCode, e.keyCode,
                                                                  e.keyLocation, e.ctrlKey, e.altKey, e.shiftKey,
                                                                  false, false));
        e.stopImmediatePropagation();
        if (!accepted && e.type == KeyboardEvent.KEY_DOWN) e.preventDefault();
      };
      obj.addEventListener(KeyboardEvent.KEY_DOWN, relayKey);
      obj.addEventListener(KeyboardEvent.KEY_UP, relayKey);
      for each (var keyboardType:String in [SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATE,
                                            SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATING,
                                            SoftKeyboardEvent.SOFT_KEYBOARD_DEACTIVATE]) {
        obj.addEventListener(keyboardType, function(e:SoftKeyboardEvent):void {
          var accepted:Boolean = st.dispatchEvent(new SoftKeyboardEvent(e.type, false, e.cancelable, e.relatedObject,
                                                                        e.triggerType));
          e.stopImmediatePropagation();
          if (!accepted && e.type == SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATING) e.preventDefault();
        });
      }
    }

    public function onNativeFocusOut():void {
      if (owner != null) owner.focusLost();
    }

    public function onNativeSoftKeyboardActivate():void {
      if (owner != null) owner.relayKeyboardEvent(SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATE, null);
    }

    public function onNativeSoftKeyboardActivating():Boolean {
      return owner != null && owner.relayKeyboardEvent(SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATING, null);
    }

    public function onNativeSoftKeyboardDeactivate(triggerType:String):void {
      if (owner != null) owner.relayKeyboardEvent(SoftKeyboardEvent.SOFT_KEYBOARD_DEACTIVATE, triggerType);
    }

    public function onNativeDisplayStateChangeForStage():void {
      if (owner != null) owner.displayStateChanged();
    }
  }
}
