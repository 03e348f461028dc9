// Draws one display object, its target, in place of the object's own drawing: the target goes into a
// pooled pass texture, the passes feed it through their effect, and the last pass either draws straight
// into the render target that was current (a target that changes every frame, or alwaysDrawToBackBuffer)
// or into another texture, which the filter's quad then shows in the target's place. A cached filter
// keeps showing that output, moved with the target, without rendering the target again until a change
// asks for a refresh. This base filter has one pass that draws its input unchanged; subclasses change
// numPasses, createEffect and process, and hear their target through onTargetAssigned.
package skylark.filters {
  import lumio.display.Stage3D;
  import lumio.errors.IllegalOperationError;
  import lumio.geom.Matrix3D;
  import lumio.geom.Rectangle;

  import skylark.core.Skylark;
  import skylark.core.skylark_internal;
  import skylark.display.DisplayObject;
  import skylark.display.Stage;
  import skylark.events.Event;
  import skylark.events.EventDispatcher;
  import skylark.rendering.BatchToken;
  import skylark.rendering.FilterEffect;
  import skylark.rendering.IndexData;
  import skylark.rendering.Painter;
  import skylark.rendering.VertexData;
  import skylark.textures.Texture;
  import skylark.utils.MatrixUtil;
  import skylark.utils.Padding;
  import skylark.utils.Pool;
  import skylark.utils.RectangleUtil;

  use namespace skylark_internal;

  public class FragmentFilter extends EventDispatcher {
    private static var sProjection:Matrix3D = new Matrix3D();

    private var _quad:FilterQuad;
    private var _target:DisplayObject;
    private var _effect:FilterEffect;
    private var _vertexData:VertexData;
    private var _indexData:IndexData;
    private var _token:BatchToken;
    private var _padding:Padding;
    private var _helper:FilterHelper;
    private var _resolution:Number;
    private var _textureFormat:String;
    private var _textureSmoothing:String;
    private var _alwaysDrawToBackBuffer:Boolean;
    private var _cacheRequested:Boolean;
    private var _cached:Boolean;
    // Where the context listener is, whichever instance is current at the disposal.
    private var _stage3D:Stage3D;

    public function FragmentFilter() {
      _resolution = 1.0;
      _textureFormat = "bgra";
      _textureSmoothing = "bilinear";
      // After a lost context the cached output is gone: a weak listener asks for a new one.
      _stage3D = Skylark.current.stage3D;
      _stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContextCreated, false, 0, true);
    }

    public function dispose():void {
      _stage3D.removeEventListener(Event.CONTEXT3D_CREATE, onContextCreated, false);
      if (_helper) _helper.dispose();
      if (_effect) _effect.dispose();
      if (_quad) _quad.dispose();
      _effect = null;
      _quad = null;
    }

    private function onContextCreated(event:Object):void {
      setRequiresRedraw();
    }

    // Called by the container in place of the target's render, with the target's transformation in
    // the painter's state. A 3D target is never cached; a filter disposed while cached has no output
    // left and renders its passes again.
    public function render(painter:Painter):void {
      if (_target == null) throw new IllegalOperationError("Cannot render filter without target");
      if (_target.is3D) _cached = _cacheRequested = false;
      if (!_cached || _cacheRequested || _quad == null) {
        renderPasses(painter, _cacheRequested);
        _cacheRequested = false;
      } else if (_quad.visible) {
        _quad.render(painter);
      }
    }

    private function renderPasses(painter:Painter, forCache:Boolean):void {
      if (_token == null) _token = new BatchToken();
      if (_helper == null) _helper = new FilterHelper(_textureFormat);
      if (_quad == null) {
        _quad = new FilterQuad(_textureSmoothing);
      } else {
        _helper.putTexture(_quad.texture);
        _quad.texture = null;
      }

      // Pooled, not static: filters nest.
      var bounds:Rectangle = Pool.getRectangle();
      var resolution:Number = _resolution;
      var renderSpace:DisplayObject = _target.stage || _target.parent;
      var isOnStage:Boolean = renderSpace is Stage;
      var stage:Stage = Skylark.current.stage;

      // A target that changes every frame gets its last pass drawn directly, and stays out of the cache.
      var drawLastPassToBackBuffer:Boolean = false;
      if (!forCache && (_alwaysDrawToBackBuffer || _target.requiresRedraw)) {
        drawLastPassToBackBuffer = true;
        painter.excludeFromCache(_target);
      }

      // A filter on the root covers exactly the stage; any other only the visible part of its target,
      // except for the cache.
      if (_target == Skylark.current.root) {
        stage.getStageBounds(_target, bounds);
      } else {
        _target.getBounds(renderSpace, bounds);
        if (!forCache && isOnStage) {
          var stageBounds:Rectangle = stage.getStageBounds(null, Pool.getRectangle());
          RectangleUtil.intersect(bounds, stageBounds, bounds);
          Pool.putRectangle(stageBounds);
        }
      }

      _quad.visible = !bounds.isEmpty();
      if (!_quad.visible) {
        Pool.putRectangle(bounds);
        return;
      }
      if (_padding) RectangleUtil.extend(bounds, _padding.left, _padding.right, _padding.top, _padding.bottom);

      _helper.textureScale = Skylark.contentScaleFactor * _resolution;
      _helper.projectionMatrix3D = painter.state.projectionMatrix3D;
      _helper.renderTarget = painter.state.renderTarget;
      _helper.targetBounds = bounds;
      _helper.target = _target;
      _helper.start(numPasses, drawLastPassToBackBuffer);

      _quad.setBounds(bounds);
      // The helper's texture scale holds the resolution already; only nested passes read it.
      _resolution = 1.0;

      var input:Texture = _helper.getTexture();

      // The target's own drawing must not enter the painter's cache.
      var frameID:uint = painter.frameID;
      painter.frameID = 0;
      painter.pushState(_token);
      painter.state.renderTarget = input;
      painter.state.setProjectionMatrix(bounds.x, bounds.y, input.root.width, input.root.height,
                                        stage.stageWidth, stage.stageHeight, stage.cameraPosition);
      _target.render(painter);
      painter.finishMeshBatch();
      painter.state.setModelviewMatricesToIdentity();
      painter.state.clipRect = null;

      var output:Texture = process(painter, _helper, input);

      painter.popState();
      painter.frameID = frameID;
      painter.rewindCacheTo(_token);

      // Indirect drawing: the quad shows the output in the target's place (in stage coordinates for a
      // 3D target). The output stays the quad's texture until the next pass takes it back.
      if (output) {
        painter.pushState();
        if (_target.is3D) painter.state.setModelviewMatricesToIdentity();
        else _quad.moveVertices(renderSpace, _target);
        _quad.texture = output;
        _quad.render(painter);
        painter.finishMeshBatch();
        painter.popState();
      }

      _helper.target = null;
      _helper.putTexture(input);
      _resolution = resolution;
      Pool.putRectangle(bounds);
    }

    // One pass: input0 drawn into a new pass texture, which is returned, or, as the last pass of a
    // direct drawing, into the render target that was current before the filter started (null is
    // returned then).
    public function process(painter:Painter, helper:IFilterHelper, input0:Texture = null, input1:Texture = null,
                            input2:Texture = null, input3:Texture = null):Texture {
      var effect:FilterEffect = this.effect;
      var output:Texture = helper.getTexture(_resolution);
      var projection:Matrix3D;
      var renderTarget:Texture;
      var bounds:Rectangle = null;

      if (output) {
        renderTarget = output;
        projection = MatrixUtil.createPerspectiveProjectionMatrix(0, 0, output.root.width / _resolution,
                                                                  output.root.height / _resolution, 0, 0, null,
                                                                  sProjection);
      } else {
        var filterHelper:FilterHelper = FilterHelper(helper);
        bounds = helper.targetBounds;
        renderTarget = filterHelper.renderTarget;
        projection = filterHelper.projectionMatrix3D;
        effect.textureSmoothing = _textureSmoothing;
      }

      painter.state.renderTarget = renderTarget;
      painter.prepareToDraw();
      painter.drawCount += 1;

      // The quad covers the filtered area (drawn directly) or the pass texture's own frame.
      input0.setupVertexPositions(vertexData, 0, "position", bounds);
      input0.setupTextureCoordinates(vertexData, 0, "texCoords");

      effect.texture = input0;
      effect.mvpMatrix3D = projection;
      effect.uploadVertexData(vertexData, "staticDraw");
      effect.uploadIndexData(indexData, "staticDraw");
      effect.render(0, indexData.numTriangles);

      return output;
    }

    protected function createEffect():FilterEffect {
      return new FilterEffect();
    }

    public function cache():void {
      _cached = _cacheRequested = true;
      setRequiresRedraw();
    }

    public function clearCache():void {
      _cached = _cacheRequested = false;
      setRequiresRedraw();
    }

    public function get isCached():Boolean { return _cached; }

    // The target's enter-frame events are passed on to the filter's own listeners.
    override public function addEventListener(type:String, listener:Function):void {
      if (type == Event.ENTER_FRAME && _target) _target.addEventListener(Event.ENTER_FRAME, onEnterFrame);
      super.addEventListener(type, listener);
    }

    // Removing any one enter-frame listener ends the forwarding.
    override public function removeEventListener(type:String, listener:Function):void {
      if (type == Event.ENTER_FRAME && _target) _target.removeEventListener(Event.ENTER_FRAME, onEnterFrame);
      super.removeEventListener(type, listener);
    }

    private function onEnterFrame(event:Event):void {
      dispatchEvent(event);
    }

    protected function get effect():FilterEffect {
      if (_effect == null) _effect = createEffect();
      return _effect;
    }

    protected function get vertexData():VertexData {
      if (_vertexData == null) _vertexData = new VertexData(effect.vertexFormat, 4);
      return _vertexData;
    }

    protected function get indexData():IndexData {
      if (_indexData == null) {
        _indexData = new IndexData(6);
        _indexData.addQuad(0, 1, 2, 3);
      }
      return _indexData;
    }

    // Announces the change, makes the target draw again and, while cached, asks for a new output.
    protected function setRequiresRedraw():void {
      dispatchEventWith(Event.CHANGE);
      if (_target) _target.setRequiresRedraw();
      if (_cached) _cacheRequested = true;
    }

    public function get numPasses():int { return 1; }

    protected function onTargetAssigned(target:DisplayObject):void {
    }

    public function get padding():Padding {
      if (_padding == null) {
        _padding = new Padding();
        _padding.addEventListener(Event.CHANGE, setRequiresRedraw);
      }
      return _padding;
    }

    public function set padding(value:Padding):void {
      padding.copyFrom(value);
    }

    public function get resolution():Number { return _resolution; }
    public function set resolution(value:Number):void {
      if (value == _resolution) return;
      if (!(value > 0)) throw new ArgumentError("resolution must be > 0");
      _resolution = value;
      setRequiresRedraw();
    }

    public function get textureSmoothing():String { return _textureSmoothing; }
    public function set textureSmoothing(value:String):void {
      if (value == _textureSmoothing) return;
      _textureSmoothing = value;
      if (_quad) _quad.textureSmoothing = value;
      setRequiresRedraw();
    }

    public function get textureFormat():String { return _textureFormat; }
    public function set textureFormat(value:String):void {
      if (value == _textureFormat) return;
      _textureFormat = value;
      if (_helper) _helper.textureFormat = value;
      setRequiresRedraw();
    }

    public function get alwaysDrawToBackBuffer():Boolean { return _alwaysDrawToBackBuffer; }
    public function set alwaysDrawToBackBuffer(value:Boolean):void { _alwaysDrawToBackBuffer = value; }

    skylark_internal function get target():DisplayObject { return _target; }

    // Links the filter and its object. Detached, the filter gives back its pass textures, GPU buffers
    // and output but keeps the objects for reuse. The previous object loses its filter; this filter
    // stays attached to the new one.
    skylark_internal function setTarget(target:DisplayObject):void {
      if (target == _target) return;
      var previousTarget:DisplayObject = _target;
      _target = target;
      if (target == null) {
        if (_helper) _helper.purge();
        if (_effect) _effect.purgeBuffers();
        if (_quad) _quad.disposeTexture();
      }
      if (previousTarget) {
        previousTarget.filter = null;
        previousTarget.removeEventListener(Event.ENTER_FRAME, onEnterFrame);
      }
      if (target) {
        if (hasEventListener(Event.ENTER_FRAME)) target.addEventListener(Event.ENTER_FRAME, onEnterFrame);
        onTargetAssigned(target);
      }
    }
  }
}

import lumio.geom.Matrix;
import lumio.geom.Rectangle;

import skylark.display.DisplayObject;
import skylark.display.Mesh;
import skylark.rendering.IndexData;
import skylark.rendering.VertexData;
import skylark.styles.MeshStyle;
import skylark.textures.Texture;

// The quad that shows a filter's output texture in its target's place.
class FilterQuad extends Mesh {
  private static var sMatrix:Matrix = new Matrix();

  public function FilterQuad(smoothing:String) {
    var vertexData:VertexData = new VertexData(null, 4);
    vertexData.numVertices = 4;
    var indexData:IndexData = new IndexData(6);
    indexData.addQuad(0, 1, 2, 3);
    super(vertexData, indexData);
    textureSmoothing = smoothing;
    pixelSnapping = false;
  }

  override public function dispose():void {
    disposeTexture();
    super.dispose();
  }

  public function disposeTexture():void {
    if (texture) {
      texture.dispose();
      texture = null;
    }
  }

  // Vertex positions from render-space to the target's own coordinates.
  public function moveVertices(sourceSpace:DisplayObject, targetSpace:DisplayObject):void {
    if (targetSpace.is3D) throw new Error("cannot move vertices into 3D space");
    if (sourceSpace != targetSpace) {
      targetSpace.getTransformationMatrix(sourceSpace, sMatrix).invert();
      vertexData.transformPoints("position", sMatrix);
    }
  }

  public function setBounds(bounds:Rectangle):void {
    vertexData.setQuadPoints(0, "position", bounds.x, bounds.y, bounds.right, bounds.bottom);
  }

  override public function set texture(value:Texture):void {
    super.texture = value;
    if (value) value.setupTextureCoordinates(vertexData, 0, "texCoords");
  }
}
