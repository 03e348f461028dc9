// Vertex formats: offsets and sizes by attribute, the normalised string, one object for every
// string of one normal form (and for an extension), colour attributes by name, and each refusal.
package {
  import lumio.display.Sprite;

  import skylark.rendering.VertexData;
  import skylark.rendering.VertexDataFormat;

  import testsupport.attempt;

  public class formats extends Sprite {
    public function formats() {
      var mesh:VertexDataFormat = VertexDataFormat.fromString("position:float2, texCoords:float2, color:bytes4");
      for (var i:int = 0; i < mesh.numAttributes; ++i) {
        var name:String = mesh.getName(i);
        trace(name, mesh.getFormat(name), "offset", mesh.getOffset(name), mesh.getOffsetIn32Bits(name),
              "size", mesh.getSize(name), mesh.getSizeIn32Bits(name));
      }
      trace("vertex size", mesh.vertexSize, mesh.vertexSizeIn32Bits, "attributes", mesh.numAttributes);

      var tight:VertexDataFormat = VertexDataFormat.fromString("position:float2,color:bytes4");
      var loose:VertexDataFormat = VertexDataFormat.fromString("  position : float2 ,\tcolor:bytes4 ");
      trace("normalised", '"' + tight.formatString + '"', tight === loose, tight.toString() == loose.formatString);
      trace("extended", VertexDataFormat.fromString("a:float2").extend("b:float1") ===
                        VertexDataFormat.fromString("a:float2, b:float1"));
      trace("repeated names", VertexDataFormat.fromString("p:float1, p:float4").getFormat("p"));

      var colors:VertexDataFormat = VertexDataFormat.fromString(
          "color:bytes4, myColor:bytes4, colorScale:float4, COLOR:bytes4, position:float3");
      // A new vertex is white in its colour attributes and zero elsewhere.
      var grown:VertexData = new VertexData(colors);
      grown.numVertices = 1;
      for each (var attribute:String in ["color", "myColor", "colorScale", "COLOR", "position"]) {
        trace(attribute, "colour", grown.rawData[colors.getOffset(attribute)] == 0xFF);
      }
      trace("Position", colors.hasAttribute("Position"));

      var empty:VertexDataFormat = VertexDataFormat.fromString("");
      trace("empty", '"' + empty.formatString + '"', empty.vertexSize, empty.numAttributes);

      for each (var bad:String in ["position float2", "a:b:float2", "  :float2", "position: ", "pos:float5"]) {
        attempt('"' + bad + '"', function ():* { return VertexDataFormat.fromString(bad); });
      }
      attempt("failed string not cached", function ():* { return VertexDataFormat.fromString("pos:float5"); });
      attempt("unknown attribute", function ():* { return mesh.getOffset("uv"); });
    }
  }
}
