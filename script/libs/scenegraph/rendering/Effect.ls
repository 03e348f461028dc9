// Draws the triangles of one drawable: it owns the vertex and index buffers, picks the shader
// program that matches its settings (shared through the painter by a name made of the effect's
// class and a variant number), sets up the context and issues the draw. This base draws white
// geometry from positions alone; subclasses add textures and colours through the protected hooks
// (beforeDraw, afterDraw, createProgram, programVariantName) and the buffer and program getters.
package skylark.rendering {
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.display3D.IndexBuffer3D;
  import lumio.display3D.VertexBuffer3D;
  import lumio.events.Event;
  import lumio.geom.Matrix3D;
  import lumio.utils.Dictionary;
  import lumio.utils.getQualifiedClassName;

  import skylark.core.Skylark;
  import skylark.errors.MissingContextError;
  import skylark.utils.execute;

  public class Effect {
    public static const VERTEX_FORMAT:VertexDataFormat = VertexDataFormat.fromString("position:float2");

    private var _vertexBuffer:VertexBuffer3D;
    private var _vertexBufferSize:int;
    private var _indexBuffer:IndexBuffer3D;
    private var _indexBufferSize:int;
    // The whole buffer holds the quad index pattern.
    private var _indexBufferUsesQuadLayout:Boolean;
    private var _mvpMatrix3D:Matrix3D;
    private var _onRestore:Function;
    private var _programBaseName:String;
    // Where the restore listener is, whichever instance is current at the disposal.
    private var _stage3D:Stage3D;

    // Base name to (variant number to program name).
    private static var sProgramNameCache:Dictionary = new Dictionary();

    public function Effect() {
      _mvpMatrix3D = new Matrix3D();
      _programBaseName = getQualifiedClassName(this);
      _stage3D = Skylark.current.stage3D;
      _stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContextCreated, false, 0, true);
    }

    public function dispose():void {
      _stage3D.removeEventListener(Event.CONTEXT3D_CREATE, onContextCreated);
      purgeBuffers();
    }

    // The old context's buffers are gone: the owner uploads again.
    private function onContextCreated(event:Event):void {
      purgeBuffers();
      execute(_onRestore, this);
    }

    public function purgeBuffers(vertexBuffer:Boolean = true, indexBuffer:Boolean = true):void {
      if (_vertexBuffer && vertexBuffer) {
        _vertexBuffer.dispose();
        _vertexBuffer = null;
      }
      if (_indexBuffer && indexBuffer) {
        _indexBuffer.dispose();
        _indexBuffer = null;
      }
    }

    // Uploads into the current buffer while the indices fit, a quad pattern over a quad pattern
    // not at all; a larger count makes a new buffer.
    public function uploadIndexData(indexData:IndexData, bufferUsage:String = "staticDraw"):void {
      var numIndices:int = indexData.numIndices;
      var isQuadLayout:Boolean = indexData.useQuadLayout;
      if (_indexBuffer) {
        if (numIndices > _indexBufferSize) {
          purgeBuffers(false, true);
        } else if (!(isQuadLayout && _indexBufferUsesQuadLayout)) {
          indexData.uploadToIndexBuffer(_indexBuffer);
          _indexBufferUsesQuadLayout = isQuadLayout && numIndices == _indexBufferSize;
        }
      }
      if (_indexBuffer == null) {
        _indexBuffer = indexData.createIndexBuffer(true, bufferUsage);
        _indexBufferSize = numIndices;
        _indexBufferUsesQuadLayout = isQuadLayout;
      }
    }

    // Uploads into the current buffer while the vertices fit; more make a new buffer.
    public function uploadVertexData(vertexData:VertexData, bufferUsage:String = "staticDraw"):void {
      if (_vertexBuffer) {
        if (vertexData.size <= _vertexBufferSize) vertexData.uploadToVertexBuffer(_vertexBuffer);
        else purgeBuffers(true, false);
      }
      if (_vertexBuffer == null) {
        _vertexBuffer = vertexData.createVertexBuffer(true, bufferUsage);
        _vertexBufferSize = vertexData.size;
      }
    }

    // Draws the triangles (all of the index buffer by default).
    public function render(firstIndex:int = 0, numTriangles:int = -1):void {
      if (numTriangles < 0) numTriangles = _indexBufferSize / 3;
      if (numTriangles == 0) return;
      var context:Context3D = Skylark.context;
      if (context == null) throw new MissingContextError();
      beforeDraw(context);
      context.drawTriangles(indexBuffer, firstIndex, numTriangles);
      afterDraw(context);
    }

    // The program, the positions in attribute 0 and the matrix in vc0 to vc3.
    protected function beforeDraw(context:Context3D):void {
      program.activate(context);
      vertexFormat.setVertexBufferAt(0, vertexBuffer, "position");
      context.setProgramConstantsFromMatrix("vertex", 0, mvpMatrix3D, true);
    }

    protected function afterDraw(context:Context3D):void {
      context.setVertexBufferAt(0, null);
    }

    // White: the comparison of a register with itself is 1 in every component.
    protected function createProgram():Program {
      return Program.fromSource("m44 op, va0, vc0\nseq v0, va0, va0", "mov oc, v0");
    }

    protected function get programVariantName():uint { return 0; }

    protected function get programBaseName():String { return _programBaseName; }
    protected function set programBaseName(value:String):void { _programBaseName = value; }

    // The base name, with "#" and the variant in hexadecimal when it is not 0; made once a variant.
    protected function get programName():String {
      var baseName:String = this.programBaseName;
      var variantName:uint = this.programVariantName;
      var nameCache:Dictionary = sProgramNameCache[baseName] as Dictionary;
      if (nameCache == null) {
        nameCache = new Dictionary();
        sProgramNameCache[baseName] = nameCache;
      }
      var name:String = nameCache[variantName] as String;
      if (name == null) {
        name = variantName ? baseName + "#" + variantName.toString(16) : baseName;
        nameCache[variantName] = name;
      }
      return name;
    }

    // The painter's program of this name, made and registered at the first use.
    protected function get program():Program {
      var name:String = this.programName;
      var program:Program = Skylark.painter.getProgram(name);
      if (program == null) {
        program = createProgram();
        Skylark.painter.registerProgram(name, program);
      }
      return program;
    }

    public function get onRestore():Function { return _onRestore; }
    public function set onRestore(value:Function):void { _onRestore = value; }

    public function get vertexFormat():VertexDataFormat { return VERTEX_FORMAT; }

    public function get mvpMatrix3D():Matrix3D { return _mvpMatrix3D; }
    public function set mvpMatrix3D(value:Matrix3D):void { _mvpMatrix3D.copyFrom(value); }

    protected function get indexBuffer():IndexBuffer3D { return _indexBuffer; }
    protected function get indexBufferSize():int { return _indexBufferSize; }
    protected function get vertexBuffer():VertexBuffer3D { return _vertexBuffer; }
    protected function get vertexBufferSize():int { return _vertexBufferSize; }
  }
}
