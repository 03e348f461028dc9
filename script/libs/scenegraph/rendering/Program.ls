// A vertex and a fragment program as VORE bytecode, and the GPU program made of them on first use.
// A new context drops the GPU program; the next activation makes it again from the bytecode.
package skylark.rendering {
  import com.qorvane.utils.VOREMiniAssembler;

  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.display3D.Program3D;
  import lumio.events.Event;
  import lumio.utils.ByteArray;

  import skylark.core.Skylark;
  import skylark.errors.MissingContextError;

  public class Program {
    private var _vertexShader:ByteArray;
    private var _fragmentShader:ByteArray;
    private var _program3D:Program3D;
    // Where the restore listener is, whichever instance is current at the disposal.
    private var _stage3D:Stage3D;

    private static var sAssembler:VOREMiniAssembler = new VOREMiniAssembler(false);

    public function Program(vertexShader:ByteArray, fragmentShader:ByteArray) {
      _vertexShader = vertexShader;
      _fragmentShader = fragmentShader;
      _stage3D = Skylark.current.stage3D;
      _stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContextCreated, false, 0, true);
    }

    public static function fromSource(vertexShader:String, fragmentShader:String, voreVersion:uint = 1):Program {
      return new Program(sAssembler.assemble(VOREMiniAssembler.VERTEX, vertexShader, voreVersion, false),
                         sAssembler.assemble(VOREMiniAssembler.FRAGMENT, fragmentShader, voreVersion, false));
    }

    public function dispose():void {
      _stage3D.removeEventListener(Event.CONTEXT3D_CREATE, onContextCreated);
      disposeProgram();
    }

    // Makes the program current, uploading it to the context first when it has no GPU program yet.
    public function activate(context:Context3D = null):void {
      if (context == null) {
        context = Skylark.context;
        if (context == null) throw new MissingContextError();
      }
      if (_program3D == null) {
        _program3D = context.createProgram();
        _program3D.upload(_vertexShader, _fragmentShader);
      }
      context.setProgram(_program3D);
    }

    private function onContextCreated(event:Event):void {
      disposeProgram();
    }

    private function disposeProgram():void {
      if (_program3D) {
        _program3D.dispose();
        _program3D = null;
      }
    }

    public function get vertexShader():ByteArray { return _vertexShader; }
    public function get fragmentShader():ByteArray { return _fragmentShader; }
  }
}
