// Turns the stream of meshes the display tree hands to the painter into as few draw calls as
// possible: consecutive meshes that can share a draw go into one mesh batch, and a batch goes to the
// completion callback once the next mesh does not fit or the painter finishes it. Every batch of the
// frame stays in the list, and the end of the output is kept as a token, so that positions can be
// marked and a later frame can copy ranges back from the list. Spare batches are pooled by style class.
package skylark.rendering {
  import skylark.display.Mesh;
  import skylark.display.MeshBatch;
  import skylark.utils.MathUtil;
  import skylark.utils.MeshSubset;

  internal class BatchProcessor {
    private static var sMeshSubset:MeshSubset = new MeshSubset();

    private var _batches:Vector.<MeshBatch>;
    private var _batchPool:BatchPool;
    private var _currentBatch:MeshBatch;
    private var _currentStyleType:Class;
    private var _onBatchComplete:Function;
    // The last batch with its vertex and index counts.
    private var _cacheToken:BatchToken;

    public function BatchProcessor() {
      _batches = new Vector.<MeshBatch>();
      _batchPool = new BatchPool();
      _cacheToken = new BatchToken();
    }

    public function dispose():void {
      for each (var batch:MeshBatch in _batches) batch.dispose();
      _batches.length = 0;
      _batchPool.purge();
      _currentBatch = null;
    }

    // The subset, given or not, is read as the range to add (negative counts: to the end).
    public function addMesh(mesh:Mesh, state:RenderState, subset:MeshSubset = null,
                            ignoreTransformations:Boolean = false):void {
      if (subset == null) {
        subset = sMeshSubset;
        subset.vertexID = subset.indexID = 0;
        subset.numVertices = mesh.numVertices;
        subset.numIndices = mesh.numIndices;
      } else {
        if (subset.numVertices < 0) subset.numVertices = mesh.numVertices - subset.vertexID;
        if (subset.numIndices < 0) subset.numIndices = mesh.numIndices - subset.indexID;
      }
      if (subset.numVertices <= 0) return;

      if (_currentBatch == null || !_currentBatch.canAddMesh(mesh, subset.numVertices)) {
        finishBatch();
        _currentStyleType = mesh.style.type;
        _currentBatch = _batchPool.get(_currentStyleType);
        _currentBatch.blendMode = state ? state.blendMode : mesh.blendMode;
        _cacheToken.setTo(_batches.length);
        _batches[_batches.length] = _currentBatch;
      }

      if (state) _currentBatch.addMesh(mesh, state._modelviewMatrix, state._alpha, subset, ignoreTransformations);
      else _currentBatch.addMesh(mesh, null, 1.0, subset, ignoreTransformations);

      _cacheToken.vertexID += subset.numVertices;
      _cacheToken.indexID += subset.numIndices;
    }

    // The current batch to the callback; it stays in the list.
    public function finishBatch():void {
      var meshBatch:MeshBatch = _currentBatch;
      if (meshBatch) {
        _currentBatch = null;
        _currentStyleType = null;
        if (_onBatchComplete != null) _onBatchComplete(meshBatch);
      }
    }

    public function clear():void {
      var numBatches:int = _batches.length;
      for (var i:int = 0; i < numBatches; ++i) _batchPool.put(_batches[i]);
      _batches.length = 0;
      _currentBatch = null;
      _currentStyleType = null;
      _cacheToken.reset();
    }

    public function getBatchAt(batchID:int):MeshBatch {
      return _batches[batchID];
    }

    // The spare batches are disposed; the list stays.
    public function trim():void {
      _batchPool.purge();
    }

    // Drops what was added after the token: the later batches go back to the pool, the token's batch
    // is cut to its counts, and the next mesh starts a new batch.
    public function rewindTo(token:BatchToken):void {
      if (token.batchID > _cacheToken.batchID) throw new RangeError("Token outside available range");
      for (var i:int = _cacheToken.batchID; i > token.batchID; --i) _batchPool.put(_batches.pop());
      if (_batches.length > token.batchID) {
        var batch:MeshBatch = _batches[token.batchID];
        batch.numIndices = MathUtil.min(batch.numIndices, token.indexID);
        batch.numVertices = MathUtil.min(batch.numVertices, token.vertexID);
      }
      _currentBatch = null;
      _cacheToken.copyFrom(token);
    }

    public function fillToken(token:BatchToken):BatchToken {
      token.copyFrom(_cacheToken);
      return token;
    }

    public function get numBatches():int { return _batches.length; }

    public function get onBatchComplete():Function { return _onBatchComplete; }
    public function set onBatchComplete(value:Function):void { _onBatchComplete = value; }
  }
}

import lumio.utils.Dictionary;

import skylark.display.MeshBatch;

// Spare mesh batches by style class.
class BatchPool {
  private var _batchLists:Dictionary;

  public function BatchPool() {
    _batchLists = new Dictionary();
  }

  public function purge():void {
    for each (var batchList:Vector.<MeshBatch> in _batchLists) {
      var numBatches:int = batchList.length;
      for (var i:int = 0; i < numBatches; ++i) batchList[i].dispose();
      batchList.length = 0;
    }
  }

  public function get(styleType:Class):MeshBatch {
    var batchList:Vector.<MeshBatch> = listOf(styleType);
    return batchList.length > 0 ? batchList.pop() : new MeshBatch();
  }

  public function put(meshBatch:MeshBatch):void {
    var batchList:Vector.<MeshBatch> = listOf(meshBatch.style.type);
    meshBatch.clear();
    batchList[batchList.length] = meshBatch;
  }

  private function listOf(styleType:Class):Vector.<MeshBatch> {
    var batchList:Vector.<MeshBatch> = _batchLists[styleType] as Vector.<MeshBatch>;
    if (batchList == null) {
      batchList = new Vector.<MeshBatch>();
      _batchLists[styleType] = batchList;
    }
    return batchList;
  }
}
