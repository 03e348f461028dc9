// Matrices between nodes, points between their spaces and the 3D conversions through the stage's
// camera, printed with their inputs for numpy to recompute (node_matrices.wrapper): every node's
// placement, then one line per query. Lines that are not data (errors) pass through as they are.
package {
  import lumio.display.Sprite;
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;
  import lumio.geom.Point;
  import lumio.geom.Vector3D;

  import skylark.core.Skylark;
  import skylark.display.DisplayObject;
  import skylark.display.Sprite;
  import skylark.display.Stage;
  import skylark.rendering.Painter;

  import testsupport.attempt;

  public class node_matrices extends lumio.display.Sprite {
    private var nodes:Object = {};

    public function node_matrices() {
      var stage:Stage = new Stage(400, 300);
      Skylark.withPainter(stage, new Painter(this.stage.stage3Ds[0]));
      nodes["stage"] = stage;
      // name, parent, x, y, pivotX, pivotY, scaleX, scaleY, skewX, skewY, rotation
      var placements:Array = [
        ["root", "stage", 20, 10, 0, 0, 1, 1, 0, 0, 0.3],
        ["a", "root", 5, -7, 3, 4, 2, 0.5, 0, 0, 0],
        ["a1", "a", 11, 13, -2, 5, -1.5, 1.25, 0.2, -0.1, 1.1],
        ["b", "root", -30, 40, 0, 0, 0.8, 0.8, 0, 0, -2.5],
        ["b1", "b", 7, 3, 1, 0, 1, 1, 0.5, 0, 0],
        ["lone", "-", 100, 50, 0, 0, 3, 3, 0, 0, 0.7],
        ["loneChild", "lone", 1, 2, 0.5, 0.5, 1, -1, 0, 0.4, 0]];
      for each (var p:Array in placements) {
        var node:skylark.display.Sprite = new skylark.display.Sprite();
        node.name = p[0];
        node.x = p[2]; node.y = p[3];
        node.pivotX = p[4]; node.pivotY = p[5];
        node.scaleX = p[6]; node.scaleY = p[7];
        node.skewX = p[8]; node.skewY = p[9];
        node.rotation = p[10];
        if (p[1] != "-") nodes[p[1]].addChild(node);
        nodes[p[0]] = node;
        trace(["node", p[0], p.slice(1).join(" "), ""].join("|"));
      }

      // Self, parent, ancestor, the top space, a direct child, across a common ancestor, upwards
      // from an ancestor, and a tree without a stage.
      var pairs:Array = [["a1", "a1"], ["a1", "a"], ["a1", "root"], ["a1", "-"], ["a1", "stage"], ["a", "a1"],
                         ["a1", "b1"], ["b1", "a1"], ["a", "b"], ["root", "a1"], ["loneChild", "-"],
                         ["loneChild", "lone"], ["lone", "loneChild"]];
      var matrix:Matrix = new Matrix();
      var matrix3D:Matrix3D = new Matrix3D();
      var raw:Vector.<Number> = new Vector.<Number>(16, true);
      for each (var pair:Array in pairs) {
        var from:DisplayObject = nodes[pair[0]];
        var to:DisplayObject = nodes[pair[1]];
        from.getTransformationMatrix(to, matrix);
        trace(["between", pair.join(">"), "", [matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty].join(" ")].join("|"));
        from.getTransformationMatrix3D(to, matrix3D);
        matrix3D.copyRawDataTo(raw);
        trace(["between3D", pair.join(">"), "", raw.join(" ")].join("|"));
      }
      attempt("a1 to lone", function():* { return nodes["a1"].getTransformationMatrix(nodes["lone"]); });
      attempt("lone to a1 in 3D", function():* { return nodes["lone"].getTransformationMatrix3D(nodes["a1"]); });

      var points:Array = [[0, 0], [12.5, -3.25], [-40, 17]];
      for each (var name:String in ["a1", "b1", "loneChild"]) {
        for each (var xy:Array in points) {
          var local:Point = nodes[name].localToGlobal(new Point(xy[0], xy[1]));
          var global:Point = nodes[name].globalToLocal(new Point(xy[0], xy[1]));
          trace(["localToGlobal", name, xy.join(" "), local.x + " " + local.y].join("|"));
          trace(["globalToLocal", name, xy.join(" "), global.x + " " + global.y].join("|"));
        }
      }

      // Through the stage's camera: its position in a node's space, a local 3D point onto the stage
      // plane, a stage point into local 3D space; a node off the stage is refused.
      stage.projectionOffset = new Point(25, -15);
      stage.fieldOfView = 0.9;
      var camera:Vector3D = stage.cameraPosition;
      trace(["camera", "stage", [stage.stageWidth, stage.stageHeight, 25, -15, 0.9].join(" "),
             [camera.x, camera.y, camera.z].join(" ")].join("|"));
      var points3D:Array = [[0, 0, 0], [10, -20, 30], [-5, 8, -60]];
      for each (name in ["a1", "b1"]) {
        var inSpace:Vector3D = stage.getCameraPosition(nodes[name]);
        trace(["cameraIn", name, "", [inSpace.x, inSpace.y, inSpace.z].join(" ")].join("|"));
        for each (var xyz:Array in points3D) {
          var projected:Point = nodes[name].local3DToGlobal(new Vector3D(xyz[0], xyz[1], xyz[2]));
          trace(["local3DToGlobal", name, xyz.join(" "), projected.x + " " + projected.y].join("|"));
          var back:Vector3D = nodes[name].globalToLocal3D(new Point(xyz[0], xyz[1]));
          trace(["globalToLocal3D", name, xyz[0] + " " + xyz[1], [back.x, back.y, back.z, back.w].join(" ")].join("|"));
        }
      }
      attempt("local3DToGlobal off the stage", function():* { return nodes["lone"].local3DToGlobal(new Vector3D()); });
      attempt("globalToLocal3D off the stage", function():* { return nodes["lone"].globalToLocal3D(new Point()); });
    }
  }
}
