// The pass textures of one filter: a pool of render textures that all have one native size, rounded
// up in steps of 64 pixels (powers of two on the constrained profile) so that a target whose size
// changes a little reuses them, and scaled down as a whole when they would exceed the largest texture.
// It counts the passes, so that the last one draws into the render target that was current before the
// filter started, and keeps that target with its projection.
package skylark.filters {
  import lumio.geom.Matrix3D;
  import lumio.geom.Rectangle;

  import skylark.core.Skylark;
  import skylark.core.skylark_internal;
  import skylark.display.DisplayObject;
  import skylark.textures.SubTexture;
  import skylark.textures.Texture;
  import skylark.utils.MathUtil;

  use namespace skylark_internal;

  internal class FilterHelper implements IFilterHelper {
    // The logical size the pass textures show: the filtered area's.
    private var _width:Number;
    private var _height:Number;
    // The pixel size of every pooled texture.
    private var _nativeWidth:int;
    private var _nativeHeight:int;
    private var _pool:Vector.<Texture>;
    private var _usePotTextures:Boolean;
    private var _textureFormat:String;
    private var _preferredScale:Number;
    // The preferred scale, lowered where the largest texture size demands it.
    private var _scale:Number;
    private var _sizeStep:int;
    // Textures still handed out before the last pass; -1: no limit (the last pass draws into a texture).
    private var _numPasses:int;
    private var _projectionMatrix:Matrix3D;
    private var _renderTarget:Texture;
    private var _targetBounds:Rectangle;
    private var _target:DisplayObject;
    private var sRegion:Rectangle = new Rectangle();

    public function FilterHelper(textureFormat:String = "bgra") {
      _usePotTextures = Skylark.current.profile == "baselineConstrained";
      _preferredScale = Skylark.contentScaleFactor;
      _textureFormat = textureFormat;
      _sizeStep = 64;
      _pool = new Vector.<Texture>();
      _projectionMatrix = new Matrix3D();
      _targetBounds = new Rectangle();
      setSize(64, 64);
    }

    public function dispose():void {
      purge();
    }

    // With the last pass drawn into the current render target, numPasses textures are handed out;
    // otherwise any number.
    public function start(numPasses:int, drawLastPassToBackBuffer:Boolean):void {
      _numPasses = drawLastPassToBackBuffer ? numPasses : -1;
    }

    public function getTexture(resolution:Number = 1.0):Texture {
      if (_numPasses >= 0 && _numPasses-- == 0) return null;
      var texture:Texture;
      if (_pool.length) {
        texture = _pool.pop();
      } else {
        texture = Texture.empty(_nativeWidth / _scale, _nativeHeight / _scale, true, false, true, _scale,
                                _textureFormat, false);
      }
      // Only a texture that shows another size or scale is wrapped in (or re-pointed as) a sub-texture.
      if (!MathUtil.isEquivalent(texture.width, _width, 0.1) ||
          !MathUtil.isEquivalent(texture.height, _height, 0.1) ||
          !MathUtil.isEquivalent(texture.scale, _scale * resolution)) {
        sRegion.setTo(0, 0, _width * resolution, _height * resolution);
        var subTexture:SubTexture = texture as SubTexture;
        if (subTexture) {
          subTexture.setTo(texture.root, sRegion, true, null, false, resolution);
        } else {
          texture = new SubTexture(texture.root, sRegion, true, null, false, resolution);
        }
      }
      texture.root.clear();
      return texture;
    }

    // Only textures of the present native size are kept; any other is disposed.
    public function putTexture(texture:Texture):void {
      if (texture == null) return;
      if (texture.root.nativeWidth == _nativeWidth && texture.root.nativeHeight == _nativeHeight) {
        _pool.insertAt(_pool.length, texture);
      } else {
        texture.dispose();
      }
    }

    public function purge():void {
      for (var i:int = 0; i < _pool.length; ++i) _pool[i].dispose();
      _pool.length = 0;
    }

    // The pool is emptied whenever the native size or the scale changes.
    private function setSize(width:Number, height:Number):void {
      var scale:Number = _preferredScale;
      var maxNativeSize:int = Texture.maxSize;
      var nativeWidth:int = getNativeSize(width, scale);
      var nativeHeight:int = getNativeSize(height, scale);
      if (nativeWidth > maxNativeSize || nativeHeight > maxNativeSize) {
        var factor:Number = maxNativeSize / Math.max(nativeWidth, nativeHeight);
        nativeWidth = int(nativeWidth * factor);
        nativeHeight = int(nativeHeight * factor);
        scale *= factor;
      }
      if (_nativeWidth != nativeWidth || _nativeHeight != nativeHeight || _scale != scale) {
        purge();
        _scale = scale;
        _nativeWidth = nativeWidth;
        _nativeHeight = nativeHeight;
      }
      _width = width;
      _height = height;
    }

    private function getNativeSize(size:Number, textureScale:Number):int {
      var nativeSize:Number = size * textureScale;
      if (_usePotTextures) return nativeSize > _sizeStep ? MathUtil.getNextPowerOfTwo(nativeSize) : _sizeStep;
      return int(Math.ceil(nativeSize / _sizeStep) * _sizeStep);
    }

    // 0, a negative value or NaN stands for the content scale factor.
    public function get textureScale():Number { return _preferredScale; }
    public function set textureScale(value:Number):void {
      _preferredScale = value > 0 ? value : Skylark.contentScaleFactor;
    }

    public function get projectionMatrix3D():Matrix3D { return _projectionMatrix; }
    public function set projectionMatrix3D(value:Matrix3D):void { _projectionMatrix.copyFrom(value); }

    public function get renderTarget():Texture { return _renderTarget; }
    public function set renderTarget(value:Texture):void { _renderTarget = value; }

    public function get targetBounds():Rectangle { return _targetBounds; }
    public function set targetBounds(value:Rectangle):void {
      _targetBounds.copyFrom(value);
      setSize(value.width, value.height);
    }

    public function get target():DisplayObject { return _target; }
    public function set target(value:DisplayObject):void { _target = value; }

    public function get textureFormat():String { return _textureFormat; }
    public function set textureFormat(value:String):void { _textureFormat = value; }
  }
}
