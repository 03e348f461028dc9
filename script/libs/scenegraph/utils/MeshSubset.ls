// A range of a mesh's vertices and indices; a count of -1 runs from its start to the end.
package skylark.utils {
  public class MeshSubset {
    public var vertexID:int;
    public var numVertices:int;
    public var indexID:int;
    public var numIndices:int;

    public function MeshSubset(vertexID:int = 0, numVertices:int = -1, indexID:int = 0, numIndices:int = -1) {
      setTo(vertexID, numVertices, indexID, numIndices);
    }

    public function setTo(vertexID:int = 0, numVertices:int = -1, indexID:int = 0, numIndices:int = -1):void {
      this.vertexID = vertexID;
      this.numVertices = numVertices;
      this.indexID = indexID;
      this.numIndices = numIndices;
    }
  }
}
