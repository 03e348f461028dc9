// Everything that decides how the next mesh is drawn: alpha, blend mode, the 2D and optional 3D
// modelview matrices, the projection, the render target with its options, culling and the clipping
// rectangle. Before a change of blend mode, culling, render target or clip rectangle the state calls
// `onDrawRequired`, so that its owner draws what it collected with the old settings first; alpha
// and the matrices travel with the vertices and never require a draw.
package skylark.rendering {
  import lumio.display3D.textures.TextureBase;
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;
  import lumio.geom.Rectangle;
  import lumio.geom.Vector3D;

  import skylark.core.skylark_internal;
  import skylark.display.BlendMode;
  import skylark.textures.Texture;
  import skylark.utils.MatrixUtil;
  import skylark.utils.Pool;
  import skylark.utils.RectangleUtil;

  public class RenderState {
    internal var _alpha:Number;
    internal var _blendMode:String;
    internal var _modelviewMatrix:Matrix;

    private var _renderTarget:Texture;
    // Anti-aliasing shifted left by 4, OR 1 when the target has depth and stencil.
    private var _renderTargetOptions:uint;
    private var _culling:String;
    // Pooled and owned by the state while set.
    private var _clipRect:Rectangle;
    private var _onDrawRequired:Function;
    // Pooled and owned by the state while set.
    private var _modelviewMatrix3D:Matrix3D;
    private var _projectionMatrix3D:Matrix3D;
    private var _mvpMatrix3D:Matrix3D;

    private static var sMatrix3D:Matrix3D = new Matrix3D();

    public function RenderState() {
      reset();
    }

    // Copies every setting; with an owner listening, it is told once beforehand when the copy
    // changes the blend mode, culling, target texture or clip rectangle.
    public function copyFrom(renderState:RenderState):void {
      if (_onDrawRequired != null) {
        var currentTarget:TextureBase = _renderTarget ? _renderTarget.base : null;
        var nextTarget:TextureBase = renderState._renderTarget ? renderState._renderTarget.base : null;
        var clipChanges:Boolean = (_clipRect || renderState._clipRect) &&
                                  !RectangleUtil.compare(_clipRect, renderState._clipRect);
        if (_blendMode != renderState._blendMode || _culling != renderState._culling ||
            currentTarget != nextTarget || clipChanges) {
          _onDrawRequired();
        }
      }

      _alpha = renderState._alpha;
      _blendMode = renderState._blendMode;
      _renderTarget = renderState._renderTarget;
      _renderTargetOptions = renderState._renderTargetOptions;
      _culling = renderState._culling;
      _modelviewMatrix.copyFrom(renderState._modelviewMatrix);
      _projectionMatrix3D.copyFrom(renderState._projectionMatrix3D);

      if (_modelviewMatrix3D || renderState._modelviewMatrix3D) this.modelviewMatrix3D = renderState._modelviewMatrix3D;
      if (_clipRect || renderState._clipRect) this.clipRect = renderState._clipRect;
    }

    public function reset():void {
      this.alpha = 1.0;
      this.blendMode = BlendMode.NORMAL;
      this.culling = "none";
      this.modelviewMatrix3D = null;
      this.renderTarget = null;
      this.clipRect = null;

      if (_modelviewMatrix) _modelviewMatrix.identity();
      else _modelviewMatrix = new Matrix();
      if (_projectionMatrix3D) _projectionMatrix3D.identity();
      else _projectionMatrix3D = new Matrix3D();
      if (_mvpMatrix3D == null) _mvpMatrix3D = new Matrix3D();
    }

    // Puts the matrix before the 2D modelview.
    public function transformModelviewMatrix(matrix:Matrix):void {
      MatrixUtil.prependMatrix(_modelviewMatrix, matrix);
    }

    // Moves the 2D modelview into the 3D one, with the matrix before it.
    public function transformModelviewMatrix3D(matrix:Matrix3D):void {
      if (_modelviewMatrix3D == null) _modelviewMatrix3D = Pool.getMatrix3D(true);
      _modelviewMatrix3D.prepend(MatrixUtil.convertTo3D(_modelviewMatrix, sMatrix3D));
      _modelviewMatrix3D.prepend(matrix);
      _modelviewMatrix.identity();
    }

    public function setProjectionMatrix(x:Number, y:Number, width:Number, height:Number,
                                        stageWidth:Number = 0, stageHeight:Number = 0,
                                        cameraPos:Vector3D = null):void {
      MatrixUtil.createPerspectiveProjectionMatrix(x, y, width, height, stageWidth, stageHeight, cameraPos,
                                                   _projectionMatrix3D);
    }

    public function setModelviewMatricesToIdentity():void {
      _modelviewMatrix.identity();
      if (_modelviewMatrix3D) _modelviewMatrix3D.identity();
    }

    // The state's own matrix: callers change it in place.
    public function get modelviewMatrix():Matrix { return _modelviewMatrix; }
    public function set modelviewMatrix(value:Matrix):void { _modelviewMatrix.copyFrom(value); }

    public function get modelviewMatrix3D():Matrix3D { return _modelviewMatrix3D; }
    public function set modelviewMatrix3D(value:Matrix3D):void {
      if (value) {
        if (_modelviewMatrix3D == null) _modelviewMatrix3D = Pool.getMatrix3D(false);
        _modelviewMatrix3D.copyFrom(value);
      } else if (_modelviewMatrix3D) {
        Pool.putMatrix3D(_modelviewMatrix3D);
        _modelviewMatrix3D = null;
      }
    }

    public function get projectionMatrix3D():Matrix3D { return _projectionMatrix3D; }
    public function set projectionMatrix3D(value:Matrix3D):void { _projectionMatrix3D.copyFrom(value); }

    // The projection after the 3D modelview after the 2D modelview, in one scratch matrix that the
    // next call overwrites.
    public function get mvpMatrix3D():Matrix3D {
      _mvpMatrix3D.copyFrom(_projectionMatrix3D);
      if (_modelviewMatrix3D) _mvpMatrix3D.prepend(_modelviewMatrix3D);
      _mvpMatrix3D.prepend(MatrixUtil.convertTo3D(_modelviewMatrix, sMatrix3D));
      return _mvpMatrix3D;
    }

    public function setRenderTarget(target:Texture, enableDepthAndStencil:Boolean = true, antiAlias:int = 0):void {
      var currentTarget:TextureBase = _renderTarget ? _renderTarget.base : null;
      var newTarget:TextureBase = target ? target.base : null;
      var newOptions:uint = (enableDepthAndStencil ? 1 : 0) | (antiAlias << 4);
      if (currentTarget != newTarget || _renderTargetOptions != newOptions) {
        if (_onDrawRequired != null) _onDrawRequired();
        _renderTarget = target;
        _renderTargetOptions = newOptions;
      }
    }

    public function get alpha():Number { return _alpha; }
    public function set alpha(value:Number):void { _alpha = value; }

    public function get blendMode():String { return _blendMode; }
    public function set blendMode(value:String):void {
      if (value != BlendMode.AUTO && _blendMode != value) {
        if (_onDrawRequired != null) _onDrawRequired();
        _blendMode = value;
      }
    }

    public function get renderTarget():Texture { return _renderTarget; }
    public function set renderTarget(value:Texture):void { setRenderTarget(value); }

    internal function get renderTargetBase():TextureBase { return _renderTarget ? _renderTarget.base : null; }

    public function get culling():String { return _culling; }
    public function set culling(value:String):void {
      if (_culling != value) {
        if (_onDrawRequired != null) _onDrawRequired();
        _culling = value;
      }
    }

    public function get clipRect():Rectangle { return _clipRect; }
    public function set clipRect(value:Rectangle):void {
      if (RectangleUtil.compare(_clipRect, value)) return;
      if (_onDrawRequired != null) _onDrawRequired();
      if (value) {
        if (_clipRect == null) _clipRect = Pool.getRectangle();
        _clipRect.copyFrom(value);
      } else {
        Pool.putRectangle(_clipRect);
        _clipRect = null;
      }
    }

    public function get renderTargetAntiAlias():int { return _renderTargetOptions >> 4; }
    public function get renderTargetSupportsDepthAndStencil():Boolean { return (_renderTargetOptions & 0xF) != 0; }

    public function get is3D():Boolean { return _modelviewMatrix3D != null; }

    // For the owner of the state: the painter, and tests.
    skylark_internal function get onDrawRequired():Function { return _onDrawRequired; }
    skylark_internal function set onDrawRequired(value:Function):void { _onDrawRequired = value; }
  }
}
