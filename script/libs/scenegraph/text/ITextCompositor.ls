// What turns a text into quads in a mesh batch: a bitmap font, or the TrueType compositor that draws
// through the engine's own text field.
package skylark.text {
  import skylark.display.MeshBatch;

  public interface ITextCompositor {
    // Adds quads showing the text laid out in a box of width by height (origin top left).
    function fillMeshBatch(meshBatch:MeshBatch, width:Number, height:Number, text:String,
                           format:TextFormat, options:TextOptions = null):void;
    // Removes what fillMeshBatch added and releases what the compositor owns for it.
    function clearMeshBatch(meshBatch:MeshBatch):void;
  }
}
