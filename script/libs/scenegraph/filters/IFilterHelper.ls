// What a filter pass sees of its helper: pass textures from the pool and back, and the object and
// area being filtered.
package skylark.filters {
  import lumio.geom.Rectangle;

  import skylark.display.DisplayObject;
  import skylark.textures.Texture;

  public interface IFilterHelper {
    // A cleared pass texture of the filtered area's size at the resolution; null when the caller's
    // pass is the last one and draws straight into the render target that was current.
    function getTexture(resolution:Number = 1.0):Texture;

    function putTexture(texture:Texture):void;

    // The filtered area in render-space coordinates.
    function get targetBounds():Rectangle;

    function get target():DisplayObject;
  }
}
