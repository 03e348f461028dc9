// One line composed from a TextBlock. Lines come from TextBlock.createTextLine; the metrics, the
// validity and the atoms are natives over the composed line.
package lumio.text.engine {
  import lumio.display.DisplayObject;
  import lumio.display.DisplayObjectContainer;
  import lumio.display.NativeMenu;
  import lumio.errors.IllegalOperationError;
  import lumio.events.EventDispatcher;
  import lumio.geom.ColorTransform;
  import lumio.geom.Matrix;
  import lumio.geom.Rectangle;

  [native(cls="TextLineClass", instance="TextLineObject", methods="auto", create="instance")]
  public final class TextLine extends DisplayObjectContainer {
    public static const MAX_LINE_WIDTH:int = 1000000;
    private static const kPropertyNotSettable:uint = 2181;

    public function TextLine() {
      userData = undefined;
      super();
    }

    public native function get userData():*;
    public native function set userData(value:*):void;

    public native function get textBlock():TextBlock;
    public native function get nextLine():TextLine;
    public native function get previousLine():TextLine;
    public native function get validity():String;
    public native function set validity(value:String):void;

    public native function get hasGraphicElement():Boolean;
    public native function get hasTabs():Boolean;
    public native function get ascent():Number;
    public native function get descent():Number;
    public native function get textHeight():Number;
    public native function get textWidth():Number;
    public native function get totalAscent():Number;
    public native function get totalDescent():Number;
    public native function get totalHeight():Number;
    public native function get textBlockBeginIndex():int;
    public native function get rawTextLength():int;
    public native function get specifiedWidth():Number;
    public native function get unjustifiedTextWidth():Number;
    public native function get atomCount():int;

    public native function getAtomIndexAtPoint(stageX:Number, stageY:Number):int;
    public native function getAtomIndexAtCharIndex(charIndex:int):int;
    public native function getAtomBounds(atomIndex:int):Rectangle;
    public native function getAtomBidiLevel(atomIndex:int):int;
    public native function getAtomTextRotation(atomIndex:int):String;
    public native function getAtomTextBlockBeginIndex(atomIndex:int):int;
    public native function getAtomTextBlockEndIndex(atomIndex:int):int;
    public native function getAtomCenter(atomIndex:int):Number;
    public native function getAtomWordBoundaryOnLeft(atomIndex:int):Boolean;
    // The display object of the atom's graphic, or null.
    public native function getAtomGraphic(atomIndex:int):DisplayObject;
    public native function getBaselinePosition(baseline:String):Number;
    // An XML description of the composed line; null when the line is not valid.
    public native function dump():String;

    // The regions over the line's text whose mouse events are mirrored; null when there is none.
    public native function get mirrorRegions():Vector.<TextLineMirrorRegion>;

    // The first region mirroring to the dispatcher, or null.
    public function getMirrorRegion(mirror:EventDispatcher):TextLineMirrorRegion {
      var regions:Vector.<TextLineMirrorRegion> = mirrorRegions;
      for (var i:int = 0; i < regions.length; ++i) {
        if (regions[i].mirror == mirror) return regions[i];
      }
      return null;
    }

    // Whether the line was composed again since the last call (the flag is cleared).
    internal native function takeRecomposed():Boolean;
    internal native function placeInlineGraphics():void;
    private native function removeAllListeners():void;

    // A re-composed line starts over as a fresh display object: no children, listeners, filters,
    // mask or grid, at the origin untransformed and shown; then its graphics are placed.
    internal function resetDisplay():void {
      removeChildren();
      removeAllListeners();
      accessibilityProperties = null;
      alpha = 1;
      blendMode = "normal";
      filters = [];
      mask = null;
      scale9Grid = null;
      transform.matrix = new Matrix();
      transform.colorTransform = new ColorTransform();
      visible = true;
      placeInlineGraphics();
    }

    // Atom data is computed when the line is made; there is nothing to drop.
    public function flushAtomData():void {
    }

    // Lines take no part in tab order or focus: these settings are refused.
    override public function set tabChildren(value:Boolean):void {
      Error.throwError(IllegalOperationError, kPropertyNotSettable);
    }

    override public function set tabEnabled(value:Boolean):void {
      Error.throwError(IllegalOperationError, kPropertyNotSettable);
    }

    override public function set tabIndex(value:int):void {
      Error.throwError(IllegalOperationError, kPropertyNotSettable);
    }

    override public function set focusRect(value:Object):void {
      Error.throwError(IllegalOperationError, kPropertyNotSettable);
    }

    override public function set contextMenu(value:NativeMenu):void {
      Error.throwError(IllegalOperationError, kPropertyNotSettable);
    }
  }
}
