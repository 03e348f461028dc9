// The filter classes' properties as their natives store them (clamps, encodings, the order of the
// constructors' assignments, null arguments skipped), their errors, and filters assigned to a display
// object and read back: new objects of the same classes with the stored values, never the assigned
// object, untouched by later changes of it; and each class's clone, a new filter with the same values.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.display.Shader;
  import lumio.display.Sprite;
  import lumio.filters.BevelFilter;
  import lumio.filters.BitmapFilter;
  import lumio.filters.BlurFilter;
  import lumio.filters.ColorMatrixFilter;
  import lumio.filters.ConvolutionFilter;
  import lumio.filters.DisplacementMapFilter;
  import lumio.filters.DropShadowFilter;
  import lumio.filters.GlowFilter;
  import lumio.filters.GradientBevelFilter;
  import lumio.filters.GradientGlowFilter;
  import lumio.filters.ShaderFilter;
  import lumio.geom.Point;
  import vexcore.getQualifiedClassName;

  public class filter_objects extends MovieClip {
    public function filter_objects() {
      table("defaults", [
        ["BlurFilter", function():* { var f:BlurFilter = new BlurFilter(); return [f.blurX, f.blurY, f.quality]; }],
        ["DropShadowFilter", function():* {
          var f:DropShadowFilter = new DropShadowFilter();
          return [f.distance, rounded(f.angle), f.color, f.alpha, f.blurX, f.blurY, f.strength, f.quality, f.inner,
                  f.knockout, f.hideObject];
        }],
        ["GlowFilter", function():* {
          var f:GlowFilter = new GlowFilter();
          return [f.color.toString(16), f.alpha, f.blurX, f.blurY, f.strength, f.quality, f.inner, f.knockout];
        }],
        ["BevelFilter", function():* {
          var f:BevelFilter = new BevelFilter();
          return [f.highlightColor.toString(16), f.highlightAlpha, f.shadowColor, f.shadowAlpha, f.type];
        }],
        ["GradientGlowFilter without arrays", function():* {
          var f:GradientGlowFilter = new GradientGlowFilter();
          return [f.colors.length, f.alphas.length, f.ratios.length, f.type];
        }],
        ["ColorMatrixFilter is the identity", function():* { return new ColorMatrixFilter().matrix; }],
        ["ConvolutionFilter", function():* {
          var f:ConvolutionFilter = new ConvolutionFilter(2, 2);
          return [f.matrix, f.divisor, f.bias, f.preserveAlpha, f.clamp, f.color, f.alpha];
        }],
        ["DisplacementMapFilter", function():* {
          var f:DisplacementMapFilter = new DisplacementMapFilter();
          return [f.mapBitmap == null, f.mapPoint, f.componentX, f.scaleX, f.mode, f.color, f.alpha];
        }],
        ["ShaderFilter extensions", function():* {
          var f:ShaderFilter = new ShaderFilter();
          return [f.shader, f.leftExtension, f.topExtension, f.rightExtension, f.bottomExtension];
        }]
      ]);

      table("clamps and encodings", [
        ["blur 300, -5, quality 20", function():* {
          var f:BlurFilter = new BlurFilter(300, -5, 20);
          return [f.blurX, f.blurY, f.quality];
        }],
        ["blur NaN stays NaN", function():* { return new BlurFilter(NaN).blurX; }],
        ["angle 405, -90", function():* {
          return [rounded(new DropShadowFilter(4, 405).angle), rounded(new DropShadowFilter(4, -90).angle)];
        }],
        ["strength 1.5, 300, 0.001", function():* {
          var f:DropShadowFilter = new DropShadowFilter();
          var out:Array = [];
          for each (var s:Number in [1.5, 300, 0.001, NaN, -2]) { f.strength = s; out.push(f.strength); }
          return out;
        }],
        ["alpha 0.5, 2, -1, NaN", function():* {
          var f:GlowFilter = new GlowFilter();
          var out:Array = [];
          for each (var a:Number in [0.5, 2, -1, NaN]) { f.alpha = a; out.push(Math.round(f.alpha * 255)); }
          return out;
        }],
        ["a colour keeps the alpha", function():* {
          var f:DropShadowFilter = new DropShadowFilter(4, 45, 0, 0.5);
          f.color = 0xAB123456;
          return [f.color.toString(16), Math.round(f.alpha * 255)];
        }],
        ["bevel types", function():* {
          var f:BevelFilter = new BevelFilter();
          var out:Array = [];
          for each (var t:String in ["inner", "outer", "full", "inside", "OUTER"]) { f.type = t; out.push(f.type); }
          return out;
        }],
        ["3 colors, 5 ratios", function():* {
          var f:GradientGlowFilter = new GradientGlowFilter(4, 45, [1, 2, 3], [1, 1, 1], [0, 1, 2, 3, 4]);
          return [f.colors, f.ratios];
        }],
        ["3 colors, 2 ratios", function():* {
          var f:GradientBevelFilter = new GradientBevelFilter(4, 45, [1, 2, 3], [1, 1, 1], [0, 300]);
          return [f.colors, f.alphas, f.ratios];
        }],
        ["alphas for 2 of 3 colors", function():* {
          var f:GradientGlowFilter = new GradientGlowFilter(4, 45, [0x10000FF, 2, 3], [0.5, 2], [0, 128, -7]);
          return [f.colors, f.alphas.map(function(a:Number, ...rest):int { return Math.round(a * 255); }), f.ratios];
        }],
        ["17 colors keep 16", function():* {
          var colors:Array = [];
          for (var i:int = 0; i < 17; i++) colors.push(i);
          return new GradientGlowFilter(4, 45, colors).colors.length;
        }],
        ["convolution 3 x 3 to 2 x 2 and back", function():* {
          var f:ConvolutionFilter = new ConvolutionFilter(3, 3, [1, 2, 3, 4, 5, 6, 7, 8, 9]);
          f.matrixX = 2;
          f.matrixY = 2;
          var small:String = f.matrixX + "x" + f.matrixY + " " + f.matrix;
          f.matrixX = 3;
          f.matrixY = 3;
          return [small, f.matrix];
        }],
        ["convolution 2 x 2 to 3 x 2", function():* {
          var f:ConvolutionFilter = new ConvolutionFilter(2, 2, [1, 2, 3, 4]);
          f.matrixX = 3;
          return f.matrix;
        }],
        ["convolution sizes 20, -1, 2.9", function():* {
          var f:ConvolutionFilter = new ConvolutionFilter(20, -1);
          var first:String = f.matrixX + "x" + f.matrixY;
          f.matrixY = 2.9;
          return [first, f.matrixY];
        }],
        ["colour matrix of 5 numbers", function():* { return new ColorMatrixFilter([1, 2, 3, 4, 5]).matrix; }],
        ["colour matrix element conversions", function():* {
          return new ColorMatrixFilter(["0.5", null, true]).matrix.slice(0, 3);
        }],
        ["a matrix set while its elements convert is ignored", function():* {
          var f:ColorMatrixFilter = new ColorMatrixFilter();
          var reentering:Object = {valueOf: function():Number { f.matrix = [7, 7]; return 3; }};
          f.matrix = [reentering];
          return f.matrix.slice(0, 2);
        }],
        ["displacement scale and point", function():* {
          var f:DisplacementMapFilter = new DisplacementMapFilter(null, new Point(2.7, -3.9), 4, 8, 100000, -1e9);
          return [f.mapPoint, f.componentX, f.componentY, f.scaleX, f.scaleY];
        }],
        ["displacement modes", function():* {
          var f:DisplacementMapFilter = new DisplacementMapFilter();
          var out:Array = [];
          for each (var m:String in ["clamp", "ignore", "color", "wrap"]) { f.mode = m; out.push(f.mode); }
          return out;
        }],
        ["a map bitmap read twice", function():* {
          var f:DisplacementMapFilter = new DisplacementMapFilter(new BitmapData(3, 2, true, 0x80FF0000));
          var first:BitmapData = f.mapBitmap, second:BitmapData = f.mapBitmap;
          first.setPixel32(1, 1, 0xFF00FF00);
          return [first != second, second.width + "x" + second.height, second.getPixel32(1, 1).toString(16),
                  second.getPixel32(0, 0).toString(16)];
        }],
        ["a map bitmap replaced", function():* {
          var f:DisplacementMapFilter = new DisplacementMapFilter(new BitmapData(3, 2));
          f.mapBitmap = new BitmapData(5, 4);
          return f.mapBitmap.width;
        }],
        ["a disposed map bitmap is taken", function():* {
          var map:BitmapData = new BitmapData(3, 2);
          map.dispose();
          var f:DisplacementMapFilter = new DisplacementMapFilter();
          f.mapBitmap = map;
          return f.mapBitmap != null;
        }],
        ["clone shares the map bitmap", function():* {
          var map:BitmapData = new BitmapData(2, 2, false, 0x123456);
          var copy:DisplacementMapFilter =
              DisplacementMapFilter(new DisplacementMapFilter(map, new Point(1, 1), 1, 2, 5, 6).clone());
          map.setPixel(0, 1, 0xABCDEF);
          return [copy.mapBitmap.getPixel(0, 0).toString(16), copy.mapBitmap.getPixel(0, 1).toString(16),
                  copy.mapPoint, copy.componentY, copy.scaleY];
        }],
        ["shader extensions", function():* {
          var f:ShaderFilter = new ShaderFilter();
          f.leftExtension = 10;
          f.bottomExtension = 3;
          return [f.leftExtension, f.rightExtension, f.topExtension, f.bottomExtension];
        }]
      ]);

      // Each clone reads every property and constructs a new filter of the class from them.
      var map:BitmapData = new BitmapData(3, 2, true, 0x80FF0000);
      var originals:Array = [
        [new BevelFilter(6, 30, 0xABCDEF, 0.5, 0x123456, 0.25, 9, 3, 2.5, 3, "outer", true),
         ["distance", "angle", "highlightColor", "highlightAlpha", "shadowColor", "shadowAlpha", "blurX", "blurY",
          "strength", "quality", "type", "knockout"]],
        [new BlurFilter(300, 7, 3), ["blurX", "blurY", "quality"]],
        [new ColorMatrixFilter([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20]), ["matrix"]],
        [new ConvolutionFilter(2, 2, [1, 2, 3, 4], 5, 6, false, false, 0xFF00FF, 0.5),
         ["matrixX", "matrixY", "matrix", "divisor", "bias", "preserveAlpha", "clamp", "color", "alpha"]],
        [new DisplacementMapFilter(map, new Point(3, 4), 1, 2, 5, 6, "clamp", 0xFF, 0.5),
         ["mapPoint", "componentX", "componentY", "scaleX", "scaleY", "mode", "color", "alpha"]],
        [new DropShadowFilter(5, 405, 0x112233, 0.5, 2, 3, 300, 2, true, true, true),
         ["distance", "angle", "color", "alpha", "blurX", "blurY", "strength", "quality", "inner", "knockout",
          "hideObject"]],
        [new GlowFilter(0xFF00, 0.25, 9, 10, 3, 2, true, true),
         ["color", "alpha", "blurX", "blurY", "strength", "quality", "inner", "knockout"]],
        [new GradientBevelFilter(3, 90, [0xFF0000, 0xFF], [1, 0.5], [0, 255], 2, 2, 1.5, 3, "full", true),
         ["distance", "angle", "colors", "alphas", "ratios", "blurX", "blurY", "strength", "quality", "type",
          "knockout"]],
        [new GradientGlowFilter(1, 2, [0xFF, 0xFF00], [0.5, 1], [10, 20], 4, 5, 6, 2, "outer", false),
         ["distance", "angle", "colors", "alphas", "ratios", "blurX", "blurY", "strength", "quality", "type",
          "knockout"]]
      ];
      var cloneRows:Array = [];
      for each (var original:Array in originals) {
        cloneRows.push([getQualifiedClassName(original[0]).split("::")[1], cloneCheck(original[0], original[1])]);
      }
      cloneRows.push(["ShaderFilter", function():* { return new ShaderFilter().clone(); }]);
      cloneRows.push(["BitmapFilter", function():* { return new BitmapFilter().clone(); }]);
      table("clones", cloneRows);

      table("errors", [
        ["type null", function():* { new BevelFilter().type = null; }],
        ["colors null", function():* { new GradientGlowFilter().colors = null; }],
        ["alphas null", function():* { new GradientBevelFilter().alphas = null; }],
        ["ratios null", function():* { new GradientGlowFilter().ratios = null; }],
        ["colour matrix null", function():* { new ColorMatrixFilter().matrix = null; }],
        ["convolution matrix null", function():* { new ConvolutionFilter().matrix = null; }],
        ["mapPoint null", function():* { new DisplacementMapFilter().mapPoint = null; }],
        ["mapBitmap null", function():* { new DisplacementMapFilter().mapBitmap = null; }],
        ["mode null", function():* { new DisplacementMapFilter().mode = null; }],
        ["mode CLAMP", function():* { new DisplacementMapFilter().mode = "CLAMP"; }],
        ["shader null", function():* { new ShaderFilter().shader = null; }],
        ["a Shader without byte code", function():* { new ShaderFilter(new Shader()); }],
        ["leftExtension -1", function():* { new ShaderFilter().leftExtension = -1; }]
      ]);

      var box:Sprite = new Sprite();
      var blur:BlurFilter = new BlurFilter(8, 8, 2);
      var bevel:GradientBevelFilter = new GradientBevelFilter(3, 90, [0xFF0000, 0xFF], [1, 0.5], [0, 255], 2, 2, 1.5, 3,
                                                              "outer", true);
      var all:Array = [blur, new DropShadowFilter(5, 30, 0x112233, 0.5, 2, 3, 4, 2, true, true, true),
                       new GlowFilter(0xFF00, 0.25, 9, 10, 3, 1, true), new BevelFilter(2, 10, 0xFFEEDD, 0.5, 0x332211),
                       new GradientGlowFilter(1, 2, [0xFF]), bevel, new ColorMatrixFilter([2, 0, 0, 0, 10]),
                       new ConvolutionFilter(2, 1, [1, -1], 3, 4, false, false, 0xFF, 0.5),
                       new DisplacementMapFilter(new BitmapData(7, 3), new Point(1, 2), 1, 2, 3, 4, "ignore", 0xABCDEF, 1)];
      table("filters read back", [
        ["assigned and read back", function():* {
          box.filters = all;
          var back:Array = box.filters;
          var out:Array = [];
          for (var i:int = 0; i < back.length; i++) {
            out.push(getQualifiedClassName(back[i]).split("::")[1] + (back[i] == all[i] ? " (the same)" : ""));
          }
          return out.join(", ");
        }],
        ["a blur", function():* { var f:BlurFilter = box.filters[0]; return [f.blurX, f.blurY, f.quality]; }],
        ["a drop shadow", function():* {
          var f:DropShadowFilter = box.filters[1];
          return [f.distance, rounded(f.angle), f.color.toString(16), Math.round(f.alpha * 255), f.blurX, f.blurY,
                  f.strength, f.quality, f.inner, f.knockout, f.hideObject];
        }],
        ["a glow", function():* {
          var f:GlowFilter = box.filters[2];
          return [f.color.toString(16), Math.round(f.alpha * 255), f.blurX, f.blurY, f.strength, f.inner];
        }],
        ["a bevel", function():* {
          var f:BevelFilter = box.filters[3];
          return [f.distance, rounded(f.angle), f.highlightColor.toString(16), Math.round(f.highlightAlpha * 255),
                  f.shadowColor.toString(16), f.type];
        }],
        ["a gradient bevel", function():* {
          var f:GradientBevelFilter = box.filters[5];
          return [f.colors, f.alphas.map(function(a:Number, ...rest):int { return Math.round(a * 255); }), f.ratios,
                  f.strength, f.quality, f.type, f.knockout];
        }],
        ["a colour matrix", function():* { return ColorMatrixFilter(box.filters[6]).matrix.slice(0, 5); }],
        ["a convolution", function():* {
          var f:ConvolutionFilter = box.filters[7];
          return [f.matrixX, f.matrixY, f.matrix, f.divisor, f.bias, f.preserveAlpha, f.clamp, f.color,
                  Math.round(f.alpha * 255)];
        }],
        ["a displacement map", function():* {
          var f:DisplacementMapFilter = box.filters[8];
          return [f.mapBitmap.width, f.mapPoint, f.componentX, f.componentY, f.scaleX, f.scaleY, f.mode,
                  f.color.toString(16), f.alpha];
        }],
        ["later changes stay with the script object", function():* {
          blur.blurX = 20;
          bevel.colors = [1];
          return [BlurFilter(box.filters[0]).blurX, GradientBevelFilter(box.filters[5]).colors];
        }],
        ["assigned again", function():* { box.filters = [blur]; return BlurFilter(box.filters[0]).blurX; }],
        ["clone gives the same values", function():* {
          var copy:GradientBevelFilter = GradientBevelFilter(bevel.clone());
          return [copy != bevel, copy.colors, copy.type, copy.strength];
        }],
        ["a ShaderFilter is refused", function():* { box.filters = [blur, new ShaderFilter()]; }],
        ["the filters before it stay", function():* { return box.filters.length; }],
        ["a bad element", function():* { box.filters = [new Point()]; }]
      ]);
    }

    // The clone's class and its values beside the original's.
    private static function cloneCheck(original:BitmapFilter, names:Array):Function {
      return function():* {
        var copy:BitmapFilter = original.clone();
        var from:String = names.map(function(name:String, ...rest):String { return String(original[name]); }).join("; ");
        var to:String = names.map(function(name:String, ...rest):String { return String(copy[name]); }).join("; ");
        return (copy != original) + " " + (getQualifiedClassName(copy) == getQualifiedClassName(original)) + " " +
               (from == to ? "same values" : from + " became " + to);
      };
    }

    private static function rounded(value:Number):Number {
      return Math.round(value * 1000) / 1000;
    }

    private static function table(title:String, rows:Array):void {
      trace("== " + title);
      for each (var row:Array in rows) {
        try {
          var result:* = row[1]();
          trace(row[0] + ": " + (result === undefined ? "ok" : result));
        } catch (e:Error) {
          trace(row[0] + ": " + e);
        }
      }
    }
  }
}
