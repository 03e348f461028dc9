// A position in the painter's batches: the batch and the vertex and index counts within it. A node
// keeps two, where its drawing began and ended in the last frame, so that an unchanged node is
// replayed from there.
package skylark.rendering {
  import skylark.utils.StringUtil;

  public class BatchToken {
    public var batchID:int;
    public var vertexID:int;
    public var indexID:int;

    public function BatchToken(batchID:int = 0, vertexID:int = 0, indexID:int = 0) {
      setTo(batchID, vertexID, indexID);
    }

    public function copyFrom(token:BatchToken):void {
      setTo(token.batchID, token.vertexID, token.indexID);
    }

    public function setTo(batchID:int = 0, vertexID:int = 0, indexID:int = 0):void {
      this.batchID = batchID;
      this.vertexID = vertexID;
      this.indexID = indexID;
    }

    public function reset():void {
      setTo();
    }

    public function equals(other:BatchToken):Boolean {
      return batchID == other.batchID && vertexID == other.vertexID && indexID == other.indexID;
    }

    public function toString():String {
      return StringUtil.format("[BatchToken batchID={0} vertexID={1} indexID={2}]", batchID, vertexID, indexID);
    }
  }
}
