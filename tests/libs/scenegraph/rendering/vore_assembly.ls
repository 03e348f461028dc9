// The VORE assembler: the effects' programs and the sampler, relative and flow examples as bytes
// (the "vore" lines are voreasm's bytes for the same texts, written by oracle/vore_programs.py), each
// uploaded into a program of a direct-mode context; every error with its line, and the limit of
// 2,048 instructions.
package {
  import com.qorvane.utils.VOREMiniAssembler;

  import lumio.display.Sprite;
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.display3D.Program3D;
  import lumio.events.Event;
  import lumio.utils.ByteArray;

  public class vore_assembly extends Sprite {
    // Mode, version, source: the same table as the oracle's.
    private static const PROGRAMS:Array = [
      ["vertex", 1, "m44 op, va0, vc0\nseq v0, va0, va0"],
      ["fragment", 1, "mov oc, v0"],
      ["vertex", 1, "m44 op, va0, vc0 \nmov v0, va1"],
      ["fragment", 1, "tex oc, v0, fs0 <2d, rgba>\n"],
      ["fragment", 1, "tex ft0, v0, fs0 <2d, dxt1>\nmov oc, ft0"],
      ["fragment", 1, "tex ft0, v0, fs0 <2d, dxt5>\nmul ft0.xyz, ft0.xyz, ft0.www\nmov oc, ft0"],
      ["vertex", 1, "m44 op, va0, vc0 \nmov v0, va1      \nmul v1, va2, vc4 \n"],
      ["fragment", 1, "tex ft0, v0, fs0 <2d, rgba>\nmul oc, ft0, v1  \n"],
      ["fragment", 1, "tex ft0, v0, fs0 <2d, rgba>\nmul ft0.xyz, ft0.xyz, ft0.www\nmul oc, ft0, v1  \n"],
      ["vertex", 1, "m44 op, va0, vc0 \nmul v0, va2, vc4 \n"],
      ["fragment", 1, "mov oc, v0       \n"],
      ["fragment", 1, "mov oc, fc0"],
      ["fragment", 1, "tex ft0, v0, fs0 <2d, linear, mipnone, clamp>\ntex ft1, v0, fs1\nmov oc, ft1"],
      ["fragment", 1, "tex ft0, v0, fs3 <cube, nearest, miplinear, clamp, dxt5, -1>\nmov oc, ft0"],
      ["vertex", 1, "mov vt0, vc[va0.x+5]\nmov op, vt0.xy // a comment\nmov v0, vt0"],
      ["vertex", 2, "mov vt8, va0\nmov op, vt8\nmov v0, va0"],
      ["fragment", 2, "mov ft1, v0\nife fc0.x, fc0.y\nkil v0.x\nels\nmov ft1, fc0\neif\nddx ft2, v0\nadd oc, ft1, ft2"]
    ];

    // Mode, version, source of the failures, and of lines the assembler skips: an upper-case opcode
    // and tld, which it does not know (the rest of each text assembles).
    private static const FAILURES:Array = [
      ["pixel", 1, "mov op, va0"],
      ["fragment", 1, "ddx ft0, v0"],
      ["vertex", 1, "tex ft0, v0, fs0 <2d>"],
      ["fragment", 1, "mov oc, fc0\n\n\nmov ft0"],
      ["fragment", 1, "mov oc, vs0"],
      ["fragment", 1, "mov ft0, vc[va0.x]"],
      ["vertex", 1, "mov vt0, fc0"],
      ["vertex", 1, "mov vt8, va0"],
      ["vertex", 1, "mov vc[va0.x+1], va0"],
      ["vertex", 1, "mov vt0, vc[vs0.x+5]"],
      ["vertex", 1, "mov vt0, vc[va0]"],
      ["vertex", 1, "mov vt0, vc[va0.x+300]"],
      ["vertex", 1, "mov vt0, vc[va0+5]"],
      ["fragment", 1, "els"],
      ["fragment", 1, "MOV oc, fc0\nmov oc, fc0"],
      ["vertex", 4, "tld vt0, va0, fs0 <2d, nearest>\nm44 op, va0, vc0"]
    ];

    private var _stage3D:Stage3D;

    private static function hexOf(bytes:ByteArray):String {
      var text:String = "";
      for (var i:int = 0; i < bytes.length; ++i) text += (bytes[i] < 16 ? "0" : "") + bytes[i].toString(16);
      return text;
    }

    public function vore_assembly() {
      _stage3D = stage.stage3Ds[0];
      _stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContext);
      _stage3D.requestContext3D("auto", "standard");
    }

    private function onContext(event:Event):void {
      var context:Context3D = _stage3D.context3D;
      var assembler:VOREMiniAssembler = new VOREMiniAssembler();

      for (var i:int = 0; i < PROGRAMS.length; ++i) {
        var entry:Array = PROGRAMS[i];
        var bytes:ByteArray = assembler.assemble(entry[0], entry[2], entry[1]);
        trace("vore", i, hexOf(bytes));
        // Each half beside a plain other half of its version: a vertex half writing both varyings,
        // a fragment half reading the first.
        var program:Program3D = context.createProgram();
        try {
          if (entry[0] == "fragment") {
            program.upload(assembler.assemble("vertex", "m44 op, va0, vc0\nmov v0, va1\nmov v1, va2", entry[1]), bytes);
          } else {
            program.upload(bytes, assembler.assemble("fragment", "mov oc, v0", entry[1]));
          }
          trace("uploaded", i);
        } catch (error:Error) {
          trace("upload", i, "threw", error.errorID, error.message);
        }
        program.dispose();
      }

      for each (var failure:Array in FAILURES) {
        var empty:ByteArray = assembler.assemble(failure[0], failure[2], failure[1]);
        trace("length", empty.length, "error", JSON.stringify(assembler.error));
      }

      var limit:String = "";
      for (var n:int = 0; n < 2048; ++n) limit += "mov ft0, v0\n";
      trace("2049 instructions", assembler.assemble("fragment", limit + "mov oc, ft0").length,
            JSON.stringify(assembler.error));
      trace("2047 and output", assembler.assemble("fragment", limit.substr(12) + "mov oc, ft0").length);
    }
  }
}
