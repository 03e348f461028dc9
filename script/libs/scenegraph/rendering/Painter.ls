// A recording stand-in for the painter, until the GPU painter replaces it: it keeps the frame number,
// a batch position that drawing advances and cached replays move on by the replayed span, and one
// text line per call the display tree makes, so that a walk of the tree can be read back. It holds
// the Stage3D it draws to, whose context is the instance's, and the shader programs shared by name.
// Its render state has a stack, and clearing reaches the GPU, into the state's render target or the
// back buffer, so that textures can be filled through it.
package skylark.rendering {
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.display3D.textures.TextureBase;
  import lumio.geom.Matrix;
  import lumio.utils.Dictionary;

  import skylark.core.skylark_internal;
  import skylark.display.DisplayObject;
  import skylark.utils.RenderUtil;

  use namespace skylark_internal;

  public class Painter {
    private var _frameID:uint;
    // Batches drawn so far this frame.
    private var _position:int;
    private var _lines:Vector.<String> = new Vector.<String>();
    private var _stage3D:Stage3D;
    // Program name to Program.
    private var _programs:Dictionary = new Dictionary();
    private var _state:RenderState = new RenderState();
    private var _stateStack:Vector.<RenderState> = new Vector.<RenderState>();

    public function Painter(stage3D:Stage3D = null) {
      _stage3D = stage3D;
    }

    public function get stage3D():Stage3D { return _stage3D; }
    public function get context():Context3D { return _stage3D ? _stage3D.context3D : null; }
    public function get profile():String { return context ? context.profile : null; }
    public function get state():RenderState { return _state; }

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

    public function get frameID():uint { return _frameID; }
    public function set frameID(value:uint):void { _frameID = value; }

    // What the walk asked for since the last call, one line a call; the record starts again empty.
    public function takeLines():Vector.<String> {
      var lines:Vector.<String> = _lines;
      _lines = new Vector.<String>();
      return lines;
    }

    // The frame starts over at batch 0.
    public function nextFrame():void {
      ++_frameID;
      _position = 0;
    }

    // A mesh drawn: one batch further.
    public function drawMesh(name:String):void {
      _lines[_lines.length] = "draw " + name + " at " + _position;
      ++_position;
    }

    public function pushState(token:BatchToken = null):void {
      var saved:RenderState = new RenderState();
      saved.copyFrom(_state);
      _stateStack[_stateStack.length] = saved;
      if (token) token.setTo(_position);
    }

    public function popState(token:BatchToken = null):void {
      _state.copyFrom(_stateStack.pop());
      if (token) token.setTo(_position);
    }

    // Clears the state's render target, or the back buffer without one, to the colour and alpha.
    public function clear(rgb:uint = 0, alpha:Number = 0.0):void {
      var target:TextureBase = _state.renderTarget ? _state.renderTarget.base : null;
      if (target) context.setRenderToTexture(target);
      else context.setRenderToBackBuffer();
      RenderUtil.clear(rgb, alpha);
      if (target) context.setRenderToBackBuffer();
    }

    public function setStateTo(transformationMatrix:Matrix, alphaFactor:Number = 1.0, blendMode:String = "auto"):void {
    }

    // The batches between the two tokens of the last frame drawn again at the current position.
    public function drawFromCache(startToken:BatchToken, endToken:BatchToken):void {
      _lines[_lines.length] = "replay " + startToken.batchID + ".." + endToken.batchID + " at " + _position;
      _position += endToken.batchID - startToken.batchID;
    }

    public function drawMask(mask:DisplayObject, maskee:DisplayObject = null):void {
      _lines[_lines.length] = "mask " + mask.name + " over " + (maskee ? maskee.name : null);
    }

    public function eraseMask(mask:DisplayObject, maskee:DisplayObject = null):void {
      _lines[_lines.length] = "unmask " + mask.name;
    }

    // The node and its ancestors are drawn afresh in the next frame.
    public function excludeFromCache(object:DisplayObject):void {
      if (object) object.excludeFromCache();
    }
  }
}
