// A mesh that collects transformed copies of other meshes, so that many display objects are drawn
// with one draw call. The painter's batches are fed through its batching (batchable); one held by
// the application draws itself with its own buffers, uploaded only after its data changed.
package skylark.display {
  import lumio.geom.Matrix;

  import skylark.core.skylark_internal;
  import skylark.rendering.IndexData;
  import skylark.rendering.MeshEffect;
  import skylark.rendering.Painter;
  import skylark.rendering.VertexData;
  import skylark.styles.MeshStyle;
  import skylark.utils.MatrixUtil;
  import skylark.utils.MeshSubset;

  use namespace skylark_internal;

  public class MeshBatch extends Mesh {
    // Every index of a batch fits 16 bits.
    public static const MAX_NUM_VERTICES:int = 65535;

    private static var sFullMeshSubset:MeshSubset = new MeshSubset();

    private var _effect:MeshEffect;
    private var _batchable:Boolean;
    private var _vertexSyncRequired:Boolean;
    private var _indexSyncRequired:Boolean;

    public function MeshBatch() {
      super(new VertexData(null, 32), new IndexData(48));
    }

    override public function dispose():void {
      if (_effect) _effect.dispose();
      super.dispose();
    }

    private function setVertexAndIndexDataChanged():void {
      _vertexSyncRequired = _indexSyncRequired = true;
    }

    private function syncVertexBuffer():void {
      _effect.uploadVertexData(_vertexData, "staticDraw");
      _vertexSyncRequired = false;
    }

    private function syncIndexBuffer():void {
      _effect.uploadIndexData(_indexData, "staticDraw");
      _indexSyncRequired = false;
    }

    // Empty, with its capacity kept.
    public function clear():void {
      _vertexData.numVertices = 0;
      _indexData.numIndices = 0;
      setVertexAndIndexDataChanged();
    }

    // Appends the mesh (or the subset's range of it), positions through the matrix (the mesh's own
    // by default, none when transformations are ignored) and alphas times the factor. Callers ask
    // canAddMesh first: the vertex limit is not checked here.
    public function addMesh(mesh:Mesh, matrix:Matrix = null, alpha:Number = 1.0, subset:MeshSubset = null,
                            ignoreTransformations:Boolean = false):void {
      if (ignoreTransformations) matrix = null;
      else if (matrix == null) matrix = mesh.transformationMatrix;
      if (subset == null) subset = sFullMeshSubset;

      var targetVertexID:int = _vertexData.numVertices;
      var targetIndexID:int = _indexData.numIndices;
      var meshStyle:MeshStyle = mesh._style;
      if (targetVertexID == 0) setupFor(mesh);

      meshStyle.batchVertexData(_style, targetVertexID, matrix, subset.vertexID, subset.numVertices);
      meshStyle.batchIndexData(_style, targetIndexID, targetVertexID - subset.vertexID, subset.indexID,
                               subset.numIndices);
      if (alpha != 1.0) _vertexData.scaleAlphas("color", alpha, targetVertexID, subset.numVertices);
      if (_batchable) setRequiresRedraw();
      setVertexAndIndexDataChanged();
    }

    // The whole mesh written at the given place, over what is there or beyond it.
    public function addMeshAt(mesh:Mesh, indexID:int, vertexID:int):void {
      var numIndices:int = mesh.numIndices;
      var numVertices:int = mesh.numVertices;
      var matrix:Matrix = mesh.transformationMatrix;
      var meshStyle:MeshStyle = mesh._style;
      if (_vertexData.numVertices == 0) setupFor(mesh);

      meshStyle.batchVertexData(_style, vertexID, matrix, 0, numVertices);
      meshStyle.batchIndexData(_style, indexID, vertexID, 0, numIndices);
      if (alpha != 1.0) _vertexData.scaleAlphas("color", alpha, vertexID, numVertices);
      if (_batchable) setRequiresRedraw();
      setVertexAndIndexDataChanged();
    }

    // The first mesh of an empty batch decides the style class and settings.
    private function setupFor(mesh:Mesh):void {
      var meshStyle:MeshStyle = mesh._style;
      var meshStyleType:Class = meshStyle.type;
      if (_style.type != meshStyleType) setStyle(new meshStyleType() as MeshStyle, false);
      _style.copyFrom(meshStyle);
    }

    // An empty batch takes anything, so does an empty mesh; otherwise the sum must stay within the
    // vertex limit and the styles must batch.
    public function canAddMesh(mesh:Mesh, numVertices:int = -1):Boolean {
      var currentNumVertices:int = _vertexData.numVertices;
      if (currentNumVertices == 0) return true;
      if (numVertices < 0) numVertices = mesh.numVertices;
      if (numVertices == 0) return true;
      if (numVertices + currentNumVertices > MAX_NUM_VERTICES) return false;
      return _style.canBatchWith(mesh._style);
    }

    // Batchable: into the painter's batching. Otherwise whatever the painter collected is drawn
    // first, then this batch in one call of its own.
    override public function render(painter:Painter):void {
      if (_vertexData.numVertices == 0) return;
      if (pixelSnapping) MatrixUtil.snapToPixels(painter.state.modelviewMatrix, painter.pixelSize);

      if (_batchable) {
        painter.batchMesh(this);
      } else {
        painter.finishMeshBatch();
        painter.drawCount += 1;
        painter.prepareToDraw();
        painter.excludeFromCache(this);
        if (_vertexSyncRequired) syncVertexBuffer();
        if (_indexSyncRequired) syncIndexBuffer();
        _style.updateEffect(_effect, painter.state);
        _effect.render(0, _indexData.numTriangles);
      }
    }

    // Every style gets a new effect; a new context makes the batch upload both buffers again.
    override public function setStyle(meshStyle:MeshStyle = null, mergeWithPredecessor:Boolean = true):void {
      super.setStyle(meshStyle, mergeWithPredecessor);
      if (_effect) _effect.dispose();
      _effect = style.createEffect();
      _effect.onRestore = setVertexAndIndexDataChanged;
    }

    override public function get numVertices():int { return _vertexData.numVertices; }
    public function set numVertices(value:int):void {
      _vertexData.numVertices = value;
      _vertexSyncRequired = true;
    }

    override public function get numIndices():int { return _indexData.numIndices; }
    public function set numIndices(value:int):void {
      _indexData.numIndices = value;
      _indexSyncRequired = true;
    }

    public function get batchable():Boolean { return _batchable; }
    public function set batchable(value:Boolean):void {
      _batchable = value;
      setRequiresRedraw();
    }
  }
}
