// A camera roll browse with options made from the public numbers the test sets: the popover's size
// and its origin rectangle. Each call answers on a later turn.
package {
  import lumio.geom.Rectangle;
  import lumio.media.CameraRoll;
  import lumio.media.CameraRollBrowseOptions;

  public var width:Number = 0;
  public var height:Number = 0;
  public var x:Number = 0;
  public var y:Number = 0;
  public var w:Number = 0;
  public var h:Number = 0;

  public function browse():void {
    var options:CameraRollBrowseOptions = new CameraRollBrowseOptions();
    options.width = width;
    options.height = height;
    options.origin = new Rectangle(x, y, w, h);
    var roll:CameraRoll = new CameraRoll();
    roll.addEventListener("cancel", function(e:Object):void { trace("cancel"); });
    roll.addEventListener("error", function(e:Object):void { trace("error", e.errorID); });
    roll.browseForImage(options);
  }
}
