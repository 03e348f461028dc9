// Vertex data as bytes (the "bytes" lines are written by oracle/vertex_bytes.py with python's
// struct): white vertices on growth, premultiplied colours and their round trip, the tinted flag,
// copies through a matrix and across formats, alpha scaling, a quad's corners and a colour range
// against the calls they stand for, re-layout, trimming and bounds.
package {
  import lumio.display.Sprite;
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;
  import lumio.geom.Vector3D;
  import lumio.utils.ByteArray;

  import skylark.rendering.VertexData;
  import skylark.rendering.VertexDataFormat;

  import testsupport.attempt;
  import testsupport.hex;

  public class vertex_data extends Sprite {
    private static function bytes(label:String, data:VertexData):void {
      var raw:ByteArray = data.rawData;
      var text:String = "";
      for (var i:int = 0; i < raw.length; ++i) text += (raw[i] < 16 ? "0" : "") + raw[i].toString(16);
      trace("bytes", label, text);
    }

    private static function sameData(expected:VertexData, actual:VertexData):Boolean {
      var a:ByteArray = expected.rawData;
      var b:ByteArray = actual.rawData;
      if (a.length != b.length || expected.numVertices != actual.numVertices || expected.tinted != actual.tinted) {
        return false;
      }
      for (var i:int = 0; i < a.length; ++i) if (a[i] != b[i]) return false;
      return true;
    }

    public function vertex_data() {
      var quad:VertexData = new VertexData();
      trace(quad, "size", quad.vertexSize, "pma", quad.premultipliedAlpha, "tinted", quad.tinted,
            "length", quad.rawData.length);
      quad.numVertices = 4;
      bytes("white", quad);
      trace("grown colour", hex(quad.getColor(3), 6), quad.getAlpha(3), "tinted", quad.tinted);

      for (var i:int = 0; i < 4; ++i) {
        quad.setPoint(i, "position", (i & 1) * 10.5, (i >> 1) * 20.25);
        quad.setPoint(i, "texCoords", i & 1, i >> 1);
      }
      quad.setAlpha(0, "color", 0.5);
      quad.setColor(0, "color", 0x336699);
      bytes("placed", quad);
      trace("premultiplied read back", hex(quad.getColor(0), 6), quad.getAlpha(0), "tinted", quad.tinted);

      var straight:VertexData = new VertexData();
      straight.setPremultipliedAlpha(false, true);
      straight.setAlpha(0, "color", 0.5);
      straight.setColor(0, "color", 0x336699);
      trace("straight read back", hex(straight.getColor(0), 6));

      var tints:VertexData = new VertexData(null, 4);
      tints.numVertices = 3;
      tints.colorize("color", 0xFF0000, 1.0, 1, 1);
      trace("one red", tints.tinted);
      tints.colorize("color", 0xFFFFFF, 1.0, 1, 1);
      trace("one white again, some", tints.tinted, "rescan", tints.updateTinted());
      tints.colorize("color", 0xFF0000, 1.0, 0, 1);
      tints.colorize();
      trace("all white", tints.tinted);
      tints.colorize("color", 0x808080, 0.999);
      trace("alpha 0.999", Math.round(tints.getAlpha(0) * 255));

      var moved:VertexData = new VertexData();
      quad.copyTo(moved, 1, new Matrix(2, 0, 0, 3, 100, -5));
      bytes("copied through matrix", moved);
      trace("tinted carried", moved.tinted, "count", moved.numVertices);
      quad.copyTo(moved, 0, null, 0, 0);
      trace("empty copy count", moved.numVertices);

      var noColor:VertexData = new VertexData("position:float2, texCoords:float2");
      quad.copyTo(noColor, 0, new Matrix(1, 0, 0, 1, 1, 1), 1, 2);
      bytes("into no colour", noColor);
      var twoColors:VertexData = new VertexData("position:float2, color:bytes4, glowColor:bytes4");
      quad.copyTo(twoColors, 0, null, 0, 2);
      bytes("into two colours", twoColors);
      trace("across formats tinted", twoColors.tinted);
      attempt("copy missing attribute", function ():* { noColor.copyAttributeTo(quad, 0, "color"); });
      attempt("copy to missing attribute", function ():* { quad.copyAttributeTo(noColor, 0, "color"); });
      var floatColor:VertexData = new VertexData("color:float1");
      floatColor.numVertices = 1;
      attempt("copy between formats", function ():* { quad.copyAttributeTo(floatColor, 0, "color"); });

      var alphas:VertexData = quad.clone();
      alphas.scaleAlphas("color", 2.0, 0, 1);
      alphas.scaleAlphas("color", 0.5, 1, 1);
      bytes("scaled alphas", alphas);
      trace("scaled", Math.round(alphas.getAlpha(0) * 255), Math.round(alphas.getAlpha(1) * 255),
            "tinted", alphas.tinted);
      // A quad's four corners in one call leave the bytes, the count and the tinted flag of four setPoint
      // calls (over empty data, a shrunk quad, a quad and past its end); one colour over a range, those
      // of colouring each vertex with its own alpha (all, a middle range, a range past the end).
      for each (var corners:Array in [[0, 0], [2, 1], [4, 0], [4, 6]]) {
        var pointByPoint:VertexData = alphas.clone();
        var wholeQuad:VertexData = alphas.clone();
        pointByPoint.numVertices = wholeQuad.numVertices = corners[0];
        var at:int = corners[1];
        pointByPoint.setPoint(at, "position", -1.5, 2);
        pointByPoint.setPoint(at + 1, "position", 30, 2);
        pointByPoint.setPoint(at + 2, "position", -1.5, 44.25);
        pointByPoint.setPoint(at + 3, "position", 30, 44.25);
        wholeQuad.setQuadPoints(at, "position", -1.5, 2, 30, 44.25);
        trace("quad points over", corners, "same", sameData(pointByPoint, wholeQuad), wholeQuad.numVertices);
      }
      for each (var range:Array in [[0x336699, 0, -1], [0xFFFFFF, 0, -1], [0xFF0000, 1, 2], [0x00FF00, 3, 5]]) {
        var colorByColor:VertexData = alphas.clone();
        var colorRange:VertexData = alphas.clone();
        var last:int = range[2] < 0 ? alphas.numVertices : Math.min(range[1] + range[2], alphas.numVertices);
        for (var v:int = range[1]; v < last; ++v) {
          colorByColor.colorize("color", range[0], colorByColor.getAlpha(v), v, 1);
        }
        colorRange.setColors("color", range[0], range[1], range[2]);
        trace("colours", hex(range[0], 6), range[1], range[2], "same", sameData(colorByColor, colorRange),
              "tinted", colorRange.tinted);
      }
      var untouched:VertexData = new VertexData();
      untouched.scaleAlphas("color", 1.0, 5, 3);
      trace("factor 1 tinted", untouched.tinted);

      var relaid:VertexData = quad.clone();
      relaid.format = VertexDataFormat.fromString("color:bytes4, position:float2, rimColor:bytes4");
      bytes("relaid", relaid);

      quad.numVertices = 2;
      quad.numVertices = 3;
      bytes("shrunk and grown", quad);
      quad.trim();
      trace("trimmed length", quad.rawData.length, "size", quad.size);
      quad.clear();
      quad.trim();
      trace("cleared and trimmed", quad.rawData.length, quad.numVertices);

      var points:VertexData = new VertexData("position:float2");
      points.setPoint(0, "position", -1, 2);
      points.setPoint(1, "position", 3, -4);
      points.setPoint(2, "position", NaN, 100);
      trace("bounds", points.getBounds());
      trace("bounds rotated", points.getBounds("position", new Matrix(0, 1, -1, 0), 0, 2));
      trace("empty bounds", points.getBounds("position", null, 0, 0),
            points.getBounds("position", new Matrix(1, 0, 0, 1, 7, 8), 3));
      trace("projected", points.getBoundsProjected("position", new Matrix3D(), new Vector3D(0, 0, -10), 0, 2));
      attempt("projected without camera", function ():* { return points.getBoundsProjected("position", null, null); });
      attempt("format of a number", function ():* { return new VertexData(5); });
    }
  }
}
