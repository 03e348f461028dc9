// "colorMatrixFilter": tweens a colour matrix filter of the target, element by element, to a given
// matrix or to one made of brightness, contrast, hue, saturation, threshold and colorize adjustments
// (from the identity, or with "relative" from the current matrix). The adjustment functions return
// new matrices; each leaves its input as it is when its amount is no number.
package com.glidekit.plugins {
  import lumio.filters.ColorMatrixFilter;

  import com.glidekit.GlideLite;

  public class ColorMatrixFilterPlugin extends FilterPlugin {
    public static const API:Number = 2;
    public static const _propNames:Array = [];
    public static const _idMatrix:Array = [1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0];
    // The luminance weights of red, green and blue.
    public static const _lumR:Number = 0.212671;
    public static const _lumG:Number = 0.71516;
    public static const _lumB:Number = 0.072169;

    // The filter's matrix, changed in place by the element tween.
    protected var _matrix:Array;
    protected var _matrixTween:EndArrayPlugin;

    public function ColorMatrixFilterPlugin() {
      super("colorMatrixFilter");
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      _initFilter(target, {remove: value.remove, index: value.index, addFilter: value.addFilter}, tween,
                  ColorMatrixFilter, new ColorMatrixFilter(_idMatrix.slice()), _propNames);
      _matrix = ColorMatrixFilter(_filter).matrix;
      var end:Array = value.matrix as Array;
      if (end == null) {
        end = value.relative == true ? _matrix.slice() : _idMatrix.slice();
        end = setBrightness(end, Number(value.brightness));
        end = setContrast(end, Number(value.contrast));
        end = setHue(end, Number(value.hue));
        end = setSaturation(end, Number(value.saturation));
        end = setThreshold(end, Number(value.threshold));
        if (value.colorize is Number) end = colorize(end, value.colorize, value.amount);
      }
      _matrixTween = new EndArrayPlugin();
      _matrixTween._init(_matrix, end);
      return true;
    }

    override public function setRatio(v:Number):void {
      _matrixTween.setRatio(v);
      ColorMatrixFilter(_filter).matrix = _matrix;
      super.setRatio(v);
    }

    // m2 first, then m, as 5×5 matrices with a last row 0,0,0,0,1; m's offsets are truncated.
    public static function applyMatrix(m:Array, m2:Array):Array {
      if (!(m is Array) || !(m2 is Array)) return m2;
      var result:Array = [];
      for (var r:int = 0; r < 4; ++r) {
        for (var x:int = 0; x < 5; ++x) {
          var row:int = r * 5;
          result[row + x] = m[row] * m2[x] + m[row + 1] * m2[x + 5] + m[row + 2] * m2[x + 10] + m[row + 3] * m2[x + 15] +
                            (x == 4 ? int(m[row + 4]) : 0);
        }
      }
      return result;
    }

    public static function setBrightness(m:Array, n:Number):Array {
      if (isNaN(n)) return m;
      var o:Number = n * 100 - 100;
      return applyMatrix([1, 0, 0, 0, o, 0, 1, 0, 0, o, 0, 0, 1, 0, o, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1], m);
    }

    public static function setContrast(m:Array, n:Number):Array {
      if (isNaN(n)) return m;
      var k:Number = n + 0.01;
      var o:Number = 128 * (1 - k);
      return applyMatrix([k, 0, 0, 0, o, 0, k, 0, 0, o, 0, 0, k, 0, o, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1], m);
    }

    public static function setSaturation(m:Array, n:Number):Array {
      if (isNaN(n)) return m;
      var i:Number = 1 - n;
      var r:Number = i * _lumR;
      var g:Number = i * _lumG;
      var b:Number = i * _lumB;
      return applyMatrix([r + n, g, b, 0, 0, r, g + n, b, 0, 0, r, g, b + n, 0, 0, 0, 0, 0, 1, 0], m);
    }

    // n in degrees.
    public static function setHue(m:Array, n:Number):Array {
      if (isNaN(n)) return m;
      n *= Math.PI / 180;
      var c:Number = Math.cos(n);
      var s:Number = Math.sin(n);
      return applyMatrix([
        _lumR + c * (1 - _lumR) + s * -_lumR, _lumG + c * -_lumG + s * -_lumG, _lumB + c * -_lumB + s * (1 - _lumB), 0, 0,
        _lumR + c * -_lumR + s * 0.143, _lumG + c * (1 - _lumG) + s * 0.14, _lumB + c * -_lumB + s * -0.283, 0, 0,
        _lumR + c * -_lumR + s * -(1 - _lumR), _lumG + c * -_lumG + s * _lumG, _lumB + c * (1 - _lumB) + s * _lumB, 0, 0,
        0, 0, 0, 1, 0, 0, 0, 0, 0, 1], m);
    }

    public static function setThreshold(m:Array, n:Number):Array {
      if (isNaN(n)) return m;
      var r:Number = _lumR * 256;
      var g:Number = _lumG * 256;
      var b:Number = _lumB * 256;
      var o:Number = -256 * n;
      return applyMatrix([r, g, b, 0, o, r, g, b, 0, o, r, g, b, 0, o, 0, 0, 0, 1, 0], m);
    }

    public static function colorize(m:Array, color:Number, amount:Number = 1):Array {
      if (isNaN(color)) return m;
      if (isNaN(amount)) amount = 1;
      var rgb:int = int(color);
      var r:Number = ((rgb >> 16) & 0xFF) / 255;
      var g:Number = ((rgb >> 8) & 0xFF) / 255;
      var b:Number = (rgb & 0xFF) / 255;
      var i:Number = 1 - amount;
      return applyMatrix([i + amount * r * _lumR, amount * r * _lumG, amount * r * _lumB, 0, 0,
                          amount * g * _lumR, i + amount * g * _lumG, amount * g * _lumB, 0, 0,
                          amount * b * _lumR, amount * b * _lumG, i + amount * b * _lumB, 0, 0,
                          0, 0, 0, 1, 0], m);
    }
  }
}
