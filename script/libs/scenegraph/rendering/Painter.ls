// The one object through which the scene graph reaches the GPU. It owns the context of one Stage3D,
// keeps the current render state and a stack of saved ones, collects meshes into batches and draws a
// batch whenever the state requires it, keeps the previous frame's batches as a cache from which
// unchanged subtrees are redrawn without walking them, masks with scissor rectangles (axis-aligned
// untextured quads) or the stencil buffer (everything else), and holds the shader programs shared by
// every effect.
package skylark.rendering {
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.display3D.textures.TextureBase;
  import lumio.errors.IllegalOperationError;
  import lumio.geom.Matrix;
  import lumio.geom.Rectangle;
  import lumio.geom.Vector3D;
  import lumio.utils.Dictionary;

  import skylark.core.skylark_internal;
  import skylark.display.BlendMode;
  import skylark.display.DisplayObject;
  import skylark.display.Mesh;
  import skylark.display.MeshBatch;
  import skylark.display.Quad;
  import skylark.utils.MathUtil;
  import skylark.utils.MatrixUtil;
  import skylark.utils.MeshSubset;
  import skylark.utils.Pool;
  import skylark.utils.RectangleUtil;
  import skylark.utils.RenderUtil;
  import skylark.utils.SystemUtil;

  use namespace skylark_internal;

  public class Painter {
    private static var sMatrix:Matrix = new Matrix();
    private static var sPoint3D:Vector3D = new Vector3D();
    private static var sClipRect:Rectangle = new Rectangle();
    private static var sBufferRect:Rectangle = new Rectangle();
    private static var sScissorRect:Rectangle = new Rectangle();
    private static var sMeshSubset:MeshSubset = new MeshSubset();

    private var _stage3D:Stage3D;
    private var _context:Context3D;
    private var _shareContext:Boolean;
    // Program name to Program.
    private var _programs:Dictionary;
    private var _data:Dictionary;
    private var _drawCount:int;
    private var _frameID:uint;
    private var _pixelSize:Number;
    private var _enableErrorChecking:Boolean;
    // Render-target base (or this painter, for the back buffer) to its stencil reference value.
    private var _stencilReferenceValues:Dictionary;
    // Scissor rectangles in stage coordinates, each within the one below.
    private var _clipRectStack:Vector.<Rectangle>;
    private var _batchProcessor:BatchProcessor;
    // The previous frame's batches.
    private var _batchCache:BatchProcessor;
    private var _batchCacheExclusions:Vector.<DisplayObject>;
    // What was last sent to the context; null: nothing yet.
    private var _actualRenderTarget:TextureBase;
    private var _actualCulling:String;
    private var _actualBlendMode:String;
    private var _backBufferWidth:Number;
    private var _backBufferHeight:Number;
    private var _backBufferScaleFactor:Number;
    private var _state:RenderState;
    // Saved states, allocated once and reused.
    private var _stateStack:Vector.<RenderState>;
    private var _stateStackPos:int;
    private var _stateStackLength:int;

    // A context that already works when the painter is made belongs to someone else: the painter then
    // neither clears nor presents it.
    public function Painter(stage3D:Stage3D) {
      _stage3D = stage3D;
      _stage3D.addEventListener("context3DCreate", onContextCreated, false, 10, true);
      _context = _stage3D.context3D;
      _shareContext = _context != null && _context.driverInfo != "Disposed";
      _backBufferWidth = _context ? _context.backBufferWidth : 0;
      _backBufferHeight = _context ? _context.backBufferHeight : 0;
      _backBufferScaleFactor = _pixelSize = 1.0;
      _stencilReferenceValues = new Dictionary(true);
      _clipRectStack = new Vector.<Rectangle>();
      _programs = new Dictionary();
      _data = new Dictionary();
      _batchProcessor = new BatchProcessor();
      _batchProcessor.onBatchComplete = drawBatch;
      _batchCache = new BatchProcessor();
      _batchCache.onBatchComplete = drawBatch;
      _batchCacheExclusions = new Vector.<DisplayObject>();
      _state = new RenderState();
      _state.onDrawRequired = finishMeshBatch;
      _stateStack = new Vector.<RenderState>();
      _stateStackPos = -1;
      _stateStackLength = 0;
    }

    public function dispose():void {
      _batchProcessor.dispose();
      _batchCache.dispose();
      if (!_shareContext && _context) _context.dispose(false);
      for each (var program:Program in _programs) program.dispose();
    }

    public function requestContext3D(renderMode:String, profile:*):void {
      RenderUtil.requestContext3D(_stage3D, renderMode, profile);
    }

    // A new context (also after a loss): blend mode and culling are sent again.
    private function onContextCreated(event:Object):void {
      _context = _stage3D.context3D;
      _context.enableErrorChecking = _enableErrorChecking;
      _actualBlendMode = null;
      _actualCulling = null;
    }

    // A viewport the context cannot hold at the scale is configured at scale 1.
    public function configureBackBuffer(viewPort:Rectangle, contentScaleFactor:Number, antiAlias:int,
                                        enableDepthAndStencil:Boolean):void {
      enableDepthAndStencil &&= SystemUtil.supportsDepthAndStencil;
      if (_context.profile == "baselineConstrained") {
        _context.configureBackBuffer(32, 32, antiAlias, enableDepthAndStencil, false, false);
      }
      if (viewPort.width * contentScaleFactor > _context.maxBackBufferWidth ||
          viewPort.height * contentScaleFactor > _context.maxBackBufferHeight) {
        contentScaleFactor = 1.0;
      }
      _stage3D.x = viewPort.x;
      _stage3D.y = viewPort.y;
      _context.configureBackBuffer(int(viewPort.width), int(viewPort.height), antiAlias, enableDepthAndStencil,
                                   contentScaleFactor != 1.0, false);
      _backBufferWidth = viewPort.width;
      _backBufferHeight = viewPort.height;
      _backBufferScaleFactor = contentScaleFactor;
    }

    public function registerProgram(name:String, program:Program):void {
      deleteProgram(name);
      _programs[name] = program;
    }

    public function deleteProgram(name:String):void {
      var program:Program = getProgram(name);
      if (program) {
        program.dispose();
        delete _programs[name];
      }
    }

    public function getProgram(name:String):Program {
      return _programs[name] as Program;
    }

    public function hasProgram(name:String):Boolean {
      return name in _programs;
    }

    // Saves the state (and, with a token, the batch position); saving never finishes a batch.
    public function pushState(token:BatchToken = null):void {
      ++_stateStackPos;
      if (_stateStackLength < _stateStackPos + 1) {
        _stateStack[_stateStackLength++] = new RenderState();
      }
      if (token) _batchProcessor.fillToken(token);
      _stateStack[_stateStackPos].copyFrom(_state);
    }

    // The matrix and alpha go straight into the state; only a blend mode may finish the batch.
    public function setStateTo(transformationMatrix:Matrix, alphaFactor:Number = 1.0,
                               blendMode:String = "auto"):void {
      if (transformationMatrix) MatrixUtil.prependMatrix(_state._modelviewMatrix, transformationMatrix);
      if (alphaFactor != 1.0) _state._alpha *= alphaFactor;
      if (blendMode != BlendMode.AUTO) _state.blendMode = blendMode;
    }

    public function popState(token:BatchToken = null):void {
      if (_stateStackPos < 0) throw new IllegalOperationError("Cannot pop empty state stack");
      _state.copyFrom(_stateStack[_stateStackPos]);
      --_stateStackPos;
      if (token) _batchProcessor.fillToken(token);
    }

    // What was batched so far is drawn under the old mask; then a scissor rectangle for an
    // axis-aligned untextured quad, else the mask raises the stencil where it draws.
    public function drawMask(mask:DisplayObject, maskee:DisplayObject = null):void {
      if (_context == null) return;
      finishMeshBatch();
      if (isRectangularMask(mask, sMatrix)) {
        mask.getBounds(mask, sClipRect);
        RectangleUtil.getBounds(sClipRect, sMatrix, sClipRect);
        pushClipRect(sClipRect);
      } else {
        _context.setStencilActions("frontAndBack", "equal", "incrementSaturate", "keep", "keep");
        renderMask(mask);
        stencilReferenceValue += 1;
        _context.setStencilActions("frontAndBack", "equal", "keep", "keep", "keep");
      }
      excludeFromCache(maskee);
    }

    public function eraseMask(mask:DisplayObject, maskee:DisplayObject = null):void {
      if (_context == null) return;
      finishMeshBatch();
      if (isRectangularMask(mask, sMatrix)) {
        popClipRect();
      } else {
        _context.setStencilActions("frontAndBack", "equal", "decrementSaturate", "keep", "keep");
        renderMask(mask);
        stencilReferenceValue -= 1;
        _context.setStencilActions("frontAndBack", "equal", "keep", "keep", "keep");
      }
    }

    // The mask's meshes at zero alpha: only the stencil changes. A mask outside the tree is placed
    // in the maskee's space.
    private function renderMask(mask:DisplayObject):void {
      pushState();
      _state.alpha = 0.0;
      if (mask.stage) mask.getTransformationMatrix(null, _state.modelviewMatrix);
      else _state.transformModelviewMatrix(mask.transformationMatrix);
      mask.render(this);
      finishMeshBatch();
      popState();
    }

    private function pushClipRect(clipRect:Rectangle):void {
      var intersection:Rectangle = Pool.getRectangle();
      var stackLength:uint = _clipRectStack.length;
      if (stackLength) RectangleUtil.intersect(_clipRectStack[stackLength - 1], clipRect, intersection);
      else intersection.copyFrom(clipRect);
      _clipRectStack[stackLength] = intersection;
      _state.clipRect = intersection;
    }

    private function popClipRect():void {
      var stackLength:uint = _clipRectStack.length;
      if (stackLength == 0) throw new Error("Trying to pop from empty clip rectangle stack");
      --stackLength;
      Pool.putRectangle(_clipRectStack.pop());
      _state.clipRect = stackLength ? _clipRectStack[stackLength - 1] : null;
    }

    // An untextured 2D quad kept axis-aligned (any multiple of 90 degrees) by its transformation.
    private function isRectangularMask(mask:DisplayObject, out:Matrix):Boolean {
      var quad:Quad = mask as Quad;
      if (quad == null || quad.is3D || quad.texture != null) return false;
      if (mask.stage) {
        mask.getTransformationMatrix(null, out);
      } else {
        out.copyFrom(mask.transformationMatrix);
        out.concat(_state.modelviewMatrix);
      }
      return (MathUtil.isEquivalent(out.a, 0) && MathUtil.isEquivalent(out.d, 0)) ||
             (MathUtil.isEquivalent(out.b, 0) && MathUtil.isEquivalent(out.c, 0));
    }

    public function batchMesh(mesh:Mesh, subset:MeshSubset = null):void {
      _batchProcessor.addMesh(mesh, _state, subset);
    }

    public function finishMeshBatch():void {
      _batchProcessor.finishBatch();
    }

    // The frame's batches become the cache; those of two frames ago go back to their pool. Every
    // 99th frame the spare batches are disposed.
    public function finishFrame():void {
      if (_frameID % 99 == 0) _batchProcessor.trim();
      _batchProcessor.finishBatch();
      swapBatchProcessors();
      _batchProcessor.clear();
      processCacheExclusions();
    }

    private function swapBatchProcessors():void {
      var processor:BatchProcessor = _batchProcessor;
      _batchProcessor = _batchCache;
      _batchCache = processor;
    }

    private function processCacheExclusions():void {
      var length:int = _batchCacheExclusions.length;
      for (var i:int = 0; i < length; ++i) _batchCacheExclusions[i].excludeFromCache();
      _batchCacheExclusions.length = 0;
    }

    // Blend mode, culling and render target stay remembered across frames.
    public function nextFrame():void {
      stencilReferenceValue = 0;
      _clipRectStack.length = 0;
      _drawCount = 0;
      _stateStackPos = -1;
      _batchProcessor.clear();
      _context.setDepthTest(false, "always");
      _state.reset();
    }

    // The vertices and indices between the two tokens of the last frame, copied out of the cached
    // batches as they are (already transformed) into the current ones.
    public function drawFromCache(startToken:BatchToken, endToken:BatchToken):void {
      if (startToken.equals(endToken)) return;
      pushState();
      for (var i:int = startToken.batchID; i <= endToken.batchID; ++i) {
        var meshBatch:MeshBatch = _batchCache.getBatchAt(i);
        var subset:MeshSubset = sMeshSubset;
        subset.setTo();
        if (i == startToken.batchID) {
          subset.vertexID = startToken.vertexID;
          subset.indexID = startToken.indexID;
          subset.numVertices = meshBatch.numVertices - subset.vertexID;
          subset.numIndices = meshBatch.numIndices - subset.indexID;
        }
        if (i == endToken.batchID) {
          subset.numVertices = endToken.vertexID - subset.vertexID;
          subset.numIndices = endToken.indexID - subset.indexID;
        }
        if (subset.numVertices) {
          _state.alpha = 1.0;
          _state.blendMode = meshBatch.blendMode;
          _batchProcessor.addMesh(meshBatch, _state, subset, true);
        }
      }
      popState();
    }

    public function rewindCacheTo(token:BatchToken):void {
      _batchProcessor.rewindTo(token);
    }

    // The object and its ancestors are drawn afresh in the next frame.
    public function excludeFromCache(object:DisplayObject):void {
      if (object) _batchCacheExclusions[_batchCacheExclusions.length] = object;
    }

    // A finished batch draws itself, its vertices being transformed already.
    private function drawBatch(meshBatch:MeshBatch):void {
      pushState();
      _state.blendMode = meshBatch.blendMode;
      _state.modelviewMatrix.identity();
      _state.alpha = 1.0;
      meshBatch.render(this);
      popState();
    }

    public function prepareToDraw():void {
      applyBlendMode();
      applyRenderTarget();
      applyClipRect();
      applyCulling();
    }

    public function clear(rgb:uint = 0, alpha:Number = 0.0):void {
      applyRenderTarget();
      stencilReferenceValue = 0;
      RenderUtil.clear(rgb, alpha);
    }

    public function present():void {
      _state.renderTarget = null;
      _actualRenderTarget = null;
      _context.present();
    }

    private function applyBlendMode():void {
      var blendMode:String = _state.blendMode;
      if (blendMode != _actualBlendMode) {
        BlendMode.get(blendMode).activate();
        _actualBlendMode = blendMode;
      }
    }

    private function applyCulling():void {
      var culling:String = _state.culling;
      if (culling != _actualCulling) {
        _context.setCulling(culling);
        _actualCulling = culling;
      }
    }

    // A new target gets its own stencil reference value back.
    private function applyRenderTarget():void {
      var target:TextureBase = _state.renderTargetBase;
      if (target != _actualRenderTarget) {
        if (target) {
          _context.setRenderToTexture(target, _state.renderTargetSupportsDepthAndStencil,
                                      _state.renderTargetAntiAlias, 0, 0);
        } else {
          _context.setRenderToBackBuffer();
        }
        _context.setStencilReferenceValue(stencilReferenceValue, 255, 255);
        _actualRenderTarget = target;
      }
    }

    // The clip rectangle through the projection into target pixels; never an empty scissor.
    private function applyClipRect():void {
      var clipRect:Rectangle = _state.clipRect;
      if (clipRect == null) {
        _context.setScissorRectangle(null);
        return;
      }
      var width:int, height:int;
      if (_state.renderTarget) {
        width = _state.renderTarget.root.nativeWidth;
        height = _state.renderTarget.root.nativeHeight;
      } else {
        width = _backBufferWidth;
        height = _backBufferHeight;
      }
      MatrixUtil.transformCoords3D(_state.projectionMatrix3D, clipRect.x, clipRect.y, 0.0, sPoint3D);
      sPoint3D.project();
      sClipRect.x = width * (sPoint3D.x * 0.5 + 0.5);
      sClipRect.y = height * (0.5 - sPoint3D.y * 0.5);
      MatrixUtil.transformCoords3D(_state.projectionMatrix3D, clipRect.right, clipRect.bottom, 0.0, sPoint3D);
      sPoint3D.project();
      sClipRect.right = width * (sPoint3D.x * 0.5 + 0.5);
      sClipRect.bottom = height * (0.5 - sPoint3D.y * 0.5);
      sBufferRect.setTo(0, 0, width, height);
      RectangleUtil.intersect(sClipRect, sBufferRect, sScissorRect);
      if (sScissorRect.width < 1 || sScissorRect.height < 1) sScissorRect.setTo(0, 0, 1, 1);
      _context.setScissorRectangle(sScissorRect);
    }

    public function get drawCount():int { return _drawCount; }
    public function set drawCount(value:int):void { _drawCount = value; }

    // Kept per render target; sent only to a valid context.
    public function get stencilReferenceValue():uint {
      var key:Object = _state.renderTarget ? _state.renderTargetBase : this;
      return key in _stencilReferenceValues ? uint(_stencilReferenceValues[key]) : 0;
    }

    public function set stencilReferenceValue(value:uint):void {
      var key:Object = _state.renderTarget ? _state.renderTargetBase : this;
      _stencilReferenceValues[key] = value;
      if (contextValid) _context.setStencilReferenceValue(value, 255, 255);
    }

    public function get state():RenderState { return _state; }
    public function get stage3D():Stage3D { return _stage3D; }
    public function get context():Context3D { return _context; }

    public function get frameID():uint { return _frameID; }
    public function set frameID(value:uint):void { _frameID = value; }

    public function get pixelSize():Number { return _pixelSize; }
    public function set pixelSize(value:Number):void { _pixelSize = value; }

    public function get shareContext():Boolean { return _shareContext; }
    public function set shareContext(value:Boolean):void { _shareContext = value; }

    public function get enableErrorChecking():Boolean { return _enableErrorChecking; }
    public function set enableErrorChecking(value:Boolean):void {
      _enableErrorChecking = value;
      if (_context) _context.enableErrorChecking = value;
    }

    public function get backBufferWidth():int { return _backBufferWidth; }
    public function get backBufferHeight():int { return _backBufferHeight; }
    public function get backBufferScaleFactor():Number { return _backBufferScaleFactor; }

    public function get contextValid():Boolean {
      if (_context == null) return false;
      var driverInfo:String = _context.driverInfo;
      return driverInfo != null && driverInfo != "" && driverInfo != "Disposed";
    }

    public function get profile():String { return _context ? _context.profile : null; }

    public function get sharedData():Dictionary { return _data; }
  }
}
