// The script object of a stage window. Most members are natives of the display list. Written here:
// the display-object properties a stage refuses (IllegalOperationError 2071), the container and event
// operations guarded by the stage owner's permission check (SecurityError 2070 from the native), and
// the checks of the orientation, aspect-ratio and focus arguments (ArgumentError 2004).
package lumio.display {
  import lumio.errors.IllegalOperationError;
  import lumio.events.Event;
  import lumio.geom.Rectangle;
  import lumio.geom.Transform;
  import lumio.media.StageVideo;
  import lumio.text.TextSnapshot;

  [native(cls="StageClass", instance="StageObject", methods="auto", create="instance")]
  public class Stage extends DisplayObjectContainer {
    public static const kInvalidParamError:uint = 2004;

    public function Stage() {
      super();
    }

    public static native function get supportsOrientationChange():Boolean;

    // SecurityError 2070 unless the calling code may access the stage owner's content.
    private native function requireOwnerPermissions():void;
    private native function set _aspectRatio(value:String):void;
    private native function set _orientation(value:String):void;
    private native function _assignFocus(objectToFocus:InteractiveObject, direction:String):void;
    private native function setAutoOrients(value:Boolean):void;
    private native function get _nativeWindow():NativeWindow;

    public native function get stageWidth():int;
    public native function set stageWidth(value:int):void;
    public native function get stageHeight():int;
    public native function set stageHeight(value:int):void;
    public native function get scaleMode():String;
    public native function set scaleMode(value:String):void;
    public native function get align():String;
    public native function set align(value:String):void;
    public native function get quality():String;
    public native function set quality(value:String):void;
    public native function get frameRate():Number;
    public native function set frameRate(value:Number):void;
    public native function get color():uint;
    public native function set color(value:uint):void;
    public native function get displayState():String;
    public native function set displayState(value:String):void;
    public native function get focus():InteractiveObject;
    public native function set focus(value:InteractiveObject):void;
    public native function get stageFocusRect():Boolean;
    public native function set stageFocusRect(value:Boolean):void;
    public native function get showDefaultContextMenu():Boolean;
    public native function set showDefaultContextMenu(value:Boolean):void;
    public native function get contentsScaleFactor():Number;
    public native function get browserZoomFactor():Number;
    public native function get fullScreenSourceRect():Rectangle;
    public native function set fullScreenSourceRect(value:Rectangle):void;
    public native function get fullScreenWidth():uint;
    public native function get fullScreenHeight():uint;
    public native function get orientation():String;
    public native function get deviceOrientation():String;
    public native function get autoOrients():Boolean;
    public native function get aspectRatio():String;
    public native function get supportedOrientations():Vector.<String>;
    public native function get stage3Ds():Vector.<Stage3D>;
    public native function get stageVideos():Vector.<StageVideo>;
    public native function get softKeyboardRect():Rectangle;
    public native function invalidate():void;

    override public function addChild(child:DisplayObject):DisplayObject {
      requireOwnerPermissions();
      return super.addChild(child);
    }

    override public function addChildAt(child:DisplayObject, index:int):DisplayObject {
      requireOwnerPermissions();
      return super.addChildAt(child, index);
    }

    override public function setChildIndex(child:DisplayObject, index:int):void {
      requireOwnerPermissions();
      super.setChildIndex(child, index);
    }

    override public function get numChildren():int {
      requireOwnerPermissions();
      return super.numChildren;
    }

    override public function get mouseChildren():Boolean {
      requireOwnerPermissions();
      return super.mouseChildren;
    }

    override public function set mouseChildren(value:Boolean):void {
      requireOwnerPermissions();
      super.mouseChildren = value;
    }

    override public function get tabChildren():Boolean {
      requireOwnerPermissions();
      return super.tabChildren;
    }

    override public function set tabChildren(value:Boolean):void {
      requireOwnerPermissions();
      super.tabChildren = value;
    }

    override public function get width():Number {
      requireOwnerPermissions();
      return super.width;
    }

    override public function get height():Number {
      requireOwnerPermissions();
      return super.height;
    }

    override public function addEventListener(type:String, listener:Function, useCapture:Boolean = false,
                                              priority:int = 0, useWeakReference:Boolean = false):void {
      requireOwnerPermissions();
      super.addEventListener(type, listener, useCapture, priority, useWeakReference);
    }

    override public function dispatchEvent(event:Event):Boolean {
      requireOwnerPermissions();
      return super.dispatchEvent(event);
    }

    override public function hasEventListener(type:String):Boolean {
      requireOwnerPermissions();
      return super.hasEventListener(type);
    }

    override public function willTrigger(type:String):Boolean {
      requireOwnerPermissions();
      return super.willTrigger(type);
    }

    public function setAspectRatio(newAspectRatio:String):void {
      if (newAspectRatio != StageAspectRatio.PORTRAIT && newAspectRatio != StageAspectRatio.LANDSCAPE &&
          newAspectRatio != StageAspectRatio.ANY) {
        Error.throwError(ArgumentError, kInvalidParamError);
      }
      _aspectRatio = newAspectRatio;
    }

    // UNKNOWN is an orientation the device reports, never one to set.
    public function setOrientation(newOrientation:String):void {
      if (newOrientation != StageOrientation.DEFAULT && newOrientation != StageOrientation.ROTATED_LEFT &&
          newOrientation != StageOrientation.ROTATED_RIGHT && newOrientation != StageOrientation.UPSIDE_DOWN) {
        Error.throwError(ArgumentError, kInvalidParamError);
      }
      _orientation = newOrientation;
    }

    public function assignFocus(objectToFocus:InteractiveObject, direction:String):void {
      if (direction != FocusDirection.TOP && direction != FocusDirection.BOTTOM &&
          direction != FocusDirection.NONE) {
        Error.throwError(ArgumentError, kInvalidParamError);
      }
      _assignFocus(objectToFocus, direction);
    }

    public function set autoOrients(value:Boolean):void {
      setAutoOrients(value);
    }

    public function get nativeWindow():NativeWindow {
      return _nativeWindow;
    }

    // The answer of supportedOrientations where the device reports none: an empty vector.
    private function _supportedOrientations_stubImpl():Vector.<String> {
      return new Vector.<String>();
    }

    public function get constructor():* {
      return null;
    }

    public function set constructor(value:*):void {}

    override public function get textSnapshot():TextSnapshot {
      throwStageError();
      return null;
    }

    override public function set name(value:String):void { throwStageError(); }
    override public function set mask(value:DisplayObject):void { throwStageError(); }
    override public function set visible(value:Boolean):void { throwStageError(); }
    override public function set x(value:Number):void { throwStageError(); }
    override public function set y(value:Number):void { throwStageError(); }
    override public function set z(value:Number):void { throwStageError(); }
    override public function set scaleX(value:Number):void { throwStageError(); }
    override public function set scaleY(value:Number):void { throwStageError(); }
    override public function set scaleZ(value:Number):void { throwStageError(); }
    override public function set rotation(value:Number):void { throwStageError(); }
    override public function set rotationX(value:Number):void { throwStageError(); }
    override public function set rotationY(value:Number):void { throwStageError(); }
    override public function set rotationZ(value:Number):void { throwStageError(); }
    override public function set alpha(value:Number):void { throwStageError(); }
    override public function set width(value:Number):void { throwStageError(); }
    override public function set height(value:Number):void { throwStageError(); }
    override public function set cacheAsBitmap(value:Boolean):void { throwStageError(); }
    override public function set opaqueBackground(value:Object):void { throwStageError(); }
    override public function set scrollRect(value:Rectangle):void { throwStageError(); }
    override public function set filters(value:Array):void { throwStageError(); }
    override public function set blendMode(value:String):void { throwStageError(); }
    override public function set transform(value:Transform):void { throwStageError(); }
    override public function set accessibilityProperties(value:Object):void { throwStageError(); }
    override public function set scale9Grid(value:Rectangle):void { throwStageError(); }
    override public function set tabEnabled(value:Boolean):void { throwStageError(); }
    override public function set tabIndex(value:int):void { throwStageError(); }
    override public function set focusRect(value:Object):void { throwStageError(); }
    override public function set mouseEnabled(value:Boolean):void { throwStageError(); }
    override public function set accessibilityImplementation(value:Object):void { throwStageError(); }
    override public function set contextMenu(value:NativeMenu):void { throwStageError(); }

    // A stage has no such property or method.
    private function throwStageError():void {
      Error.throwError(IllegalOperationError, 2071);
    }
  }
}
