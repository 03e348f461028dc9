// Index data in the quad layout and the generic one: the implied pattern, the appends and sets that
// keep or break it, offsets, copies that only move the count and those that write, the end of the
// data, and the refusal of indices that do not fit in 16 bits.
package {
  import lumio.display.Sprite;

  import skylark.rendering.IndexData;

  import testsupport.attempt;

  public class index_data extends Sprite {
    private static function show(label:String, data:IndexData):void {
      trace(label, data.useQuadLayout ? "quad" : "generic", data);
    }

    public function index_data() {
      var fresh:IndexData = new IndexData();
      show("new", fresh);

      var quads:IndexData = new IndexData();
      quads.addQuad(0, 1, 2, 3);
      quads.addQuad(4, 5, 6, 7);
      show("two basic quads", quads);
      trace("raw data shared", quads.rawData === fresh.rawData, "triangles", quads.numTriangles, "quads", quads.numQuads);

      var broken:IndexData = new IndexData();
      broken.addQuad(0, 1, 2, 3);
      broken.addQuad(5, 6, 7, 8);
      show("second quad off pattern", broken);

      var cases:Array = [
        ["triangles of a quad", [[0, 1, 2], [1, 3, 2]]],
        ["first triangle turned", [[0, 2, 1]]],
        ["second triangle turned", [[0, 1, 2], [1, 2, 3]]]
      ];
      for each (var entry:Array in cases) {
        var triangles:IndexData = new IndexData();
        for each (var t:Array in entry[1]) triangles.addTriangle(t[0], t[1], t[2]);
        show(entry[0], triangles);
      }

      var set:IndexData = new IndexData();
      set.numQuads = 1;
      set.setIndex(1, 1);
      show("set to its own value", set);
      set.setIndex(1, 7);
      show("set off pattern", set);
      set.setIndex(8, 9);
      show("set beyond the end", set);

      var sized:IndexData = new IndexData();
      sized.numQuads = 2;
      trace("numQuads 2", sized.numIndices, "numTriangles", sized.numTriangles);
      attempt("index at the end", function ():* { return sized.getIndex(12); });

      var offsetQuad:IndexData = new IndexData();
      offsetQuad.addQuad(0, 1, 2, 3);
      offsetQuad.offsetIndices(4);
      show("offset by 4", offsetQuad);

      var copies:Array = [[4, "whole quad further"], [5, "offset 5"], [8, "one quad more"]];
      for each (var copy:Array in copies) {
        var source:IndexData = new IndexData();
        source.numQuads = 1;
        var target:IndexData = new IndexData();
        target.numQuads = 1;
        source.copyTo(target, 6, copy[0]);
        show("copy " + copy[1], target);
      }
      var generic:IndexData = new IndexData();
      generic.addTriangle(3, 1, 2);
      var genericTarget:IndexData = new IndexData();
      generic.copyTo(genericTarget, 2, 10);
      show("generic copied with offset", genericTarget);
      var empty:IndexData = new IndexData();
      empty.copyTo(genericTarget, 9);
      show("empty copy", genericTarget);

      var cloned:IndexData = broken.clone();
      broken.clear();
      show("clone", cloned);
      show("cleared", broken);
      cloned.useQuadLayout = true;
      show("back to quad layout", cloned);

      var limits:Array = [
        ["largest index", function ():* { var d:IndexData = new IndexData(); d.addTriangle(0, 1, 65535); return d.getIndex(2); }],
        ["quad beyond 16 bits", function ():* { new IndexData().addQuad(65533, 65534, 65535, 65536); }],
        ["set beyond 16 bits", function ():* { new IndexData().setIndex(0, 70000); }],
        ["offset beyond 16 bits", function ():* { var d:IndexData = new IndexData(); d.addTriangle(0, 1, 65530); d.offsetIndices(10); }],
        ["copy offset beyond 16 bits", function ():* { var d:IndexData = new IndexData(); d.addTriangle(9, 1, 65530); d.copyTo(new IndexData(), 0, 7); }],
        ["quads beyond 16 bits", function ():* { new IndexData().numQuads = 16385; }],
        ["16384 quads", function ():* { var d:IndexData = new IndexData(); d.numQuads = 16384; return d.getIndex(d.numIndices - 2); }]
      ];
      for each (var limit:Array in limits) attempt(limit[0], limit[1]);
    }
  }
}
