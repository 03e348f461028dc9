// "bezier": moves several properties of a target together along a path of cubic Bezier segments:
// drawn through the given points with computed control points ("thru", the default, with a
// curviness and dimensions whose curves are computed together), or built from control points
// ("soft", "quadratic", "cubic"). Progress is uniform in arc length (a table of timeResolution steps
// per segment, measured at init) unless timeResolution is 0; a rotation property can follow the
// direction of travel (autoRotate). The path builders are public statics.
//
// Data a path cannot be built from (too few points for its type, a last group one point short, an
// orientation entry whose property has no path) throws "invalid Bezier data" at initialisation, so
// that no render reads a point that does not exist.
package com.glidekit.plugins {
  import lumio.geom.Point;

  import com.glidekit.GlideLite;

  public class BezierPlugin extends TweenPlugin {
    public static const API:Number = 2;
    public static const _RAD2DEG:Number = 57.29577951308232;
    public static const _invalidData:String = "invalid Bezier data";
    // Scratch of bezierThrough, per anchor over the correlated properties: the squared chords to the
    // next anchor and from it to the one after (their roots once summed), and the tension divisor.
    public static var _r1:Array = [];
    public static var _r2:Array = [];
    public static var _r3:Array = [];
    // Property name → whether its through-curve is correlated with the others.
    public static var _corProps:Object = {};

    protected var _segCount:int;
    // Length-table steps per segment; 0 times every segment alike.
    protected var _timeRes:int;
    // The ratio at which the initial rotations are set: 1 for a tween that runs backwards.
    protected var _startRatio:int;
    protected var _target:Object;
    // Entries [x property, y property, rotation property, amount added, radians].
    protected var _autoRotate:Array;
    protected var _round:Object;
    protected var _lengths:Array;
    protected var _segments:Array;
    // Property → whether it is a function (for rotation entries: the member it is read through).
    protected var _func:Object;
    protected var _props:Array;
    protected var _curSeg:Array;
    protected var _beziers:Object;
    protected var _initialRotations:Array;
    protected var _length:Number;
    // The current segment's cumulative lengths at its start and end, and its index.
    protected var _l1:Number;
    protected var _l2:Number;
    protected var _li:Number;
    // The current step's lengths within the segment at its start and end, and its index.
    protected var _s1:Number;
    protected var _s2:Number;
    protected var _si:Number;
    protected var _prec:Number;

    public function BezierPlugin() {
      super("bezier");
      _overwriteProps.pop();
      _func = {};
      _round = {};
    }

    private static function propertiesOf(point:Object):Array {
      if (point is Point) return ["x", "y"];
      var names:Array = [];
      for (var name:String in point) names.push(name);
      return names;
    }

    // An entry such as "+=5" relative to base; anything else as a number.
    private static function resolved(entry:*, base:Number):Number {
      if (entry is String && entry.charAt(1) == "=") return base + Number(entry.charAt(0) + entry.substr(2));
      return Number(entry);
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      _target = target;
      var vars:Object = value is Array ? {values: value} : value;
      _props = [];
      _timeRes = vars.timeResolution == null ? 6 : int(vars.timeResolution);
      var values:Array = vars.values || [];
      if (values.length == 0) throw new Error(_invalidData);
      var first:Object = {};
      var rotate:* = vars.autoRotate || tween.vars.orientToBezier;
      if (!rotate) {
        _autoRotate = null;
      } else {
        _autoRotate = rotate is Array ? rotate : [["x", "y", "rotation", rotate === true ? 0 : Number(rotate)]];
      }
      _props = propertiesOf(values[0]);
      var prepend:Object = null;
      var p:String;
      for (var i:int = _props.length - 1; i > -1; --i) {
        p = _props[i];
        _overwriteProps.push(p);
        _func[p] = target[p] is Function;
        first[p] = GlideLite.startValue(target, p);
        if (prepend == null && first[p] !== values[0][p]) prepend = first;
      }
      var type:String = vars.type;
      var curviness:Number = (vars.curviness is Number && !isNaN(vars.curviness)) ? vars.curviness : 1;
      _beziers = (type == "cubic" || type == "quadratic" || type == "soft")
               ? _parseBezierData(values, type, first)
               : bezierThrough(values, curviness, false, type == "thruBasic", vars.correlate || "x,y,z", prepend);
      _segCount = _beziers[p].length;
      if (_timeRes != 0) {
        var measured:Object = _parseLengthData(_beziers, _timeRes);
        _length = measured.length;
        _lengths = measured.lengths;
        _segments = measured.segments;
        _l1 = _li = _s1 = _si = 0;
        _l2 = _lengths[0];
        _curSeg = _segments[0];
        _s2 = _curSeg[0];
        _prec = 1 / _curSeg.length;
      }
      if (_autoRotate != null) {
        _initialRotations = [];
        if (!(_autoRotate[0] is Array)) _autoRotate = [_autoRotate];
        for (i = _autoRotate.length - 1; i > -1; --i) {
          var entry:Array = _autoRotate[i];
          if (!(entry[0] in _beziers) || !(entry[1] in _beziers)) throw new Error(_invalidData);
          for (var j:int = 0; j < 3; ++j) {
            p = entry[j];
            _func[p] = target[p] is Function ? target[GlideLite.readerName(target, p)] : false;
          }
          p = entry[2];
          _initialRotations[i] = _func[p] ? _func[p]() : target[p];
        }
      }
      _startRatio = tween.vars.runBackwards ? 1 : 0;
      return true;
    }

    // A path through the points (from prepend when given): per property the anchors' segments with
    // control points from the curviness; points whose ends agree within 0.05 make a closed loop whose
    // closing point is as smooth as any other.
    public static function bezierThrough(values:Array, curviness:Number = 1, quadratic:Boolean = false,
                                         basic:Boolean = false, correlate:String = "x,y,z",
                                         prepend:Object = null):Object {
      if (values == null || values.length + (prepend != null ? 1 : 0) < 2) throw new Error(_invalidData);
      var path:Object = {};
      var first:Object = prepend || values[0];
      correlate = "," + correlate + ",";
      var props:Array = propertiesOf(first);
      var i:int;
      var p:String;
      var seamless:Boolean = false;
      if (values.length > 1) {
        var last:Object = values[values.length - 1];
        seamless = true;
        for each (p in props) {
          if (!(Math.abs(first[p] - last[p]) <= 0.05)) {
            seamless = false;
            break;
          }
        }
        if (seamless) {
          values = values.concat();
          if (prepend != null) values.unshift(prepend);
          values.push(values[1]);
          prepend = values[values.length - 3];
        }
      }
      _r1.length = _r2.length = _r3.length = 0;
      for (i = props.length - 1; i > -1; --i) {
        p = props[i];
        _corProps[p] = correlate.indexOf("," + p + ",") != -1;
        path[p] = _parseAnchors(values, p, _corProps[p], prepend);
      }
      for (i = _r1.length - 1; i > -1; --i) {
        _r1[i] = Math.sqrt(_r1[i]);
        _r2[i] = Math.sqrt(_r2[i]);
      }
      if (!basic) {
        for (i = props.length - 1; i > -1; --i) {
          p = props[i];
          if (!_corProps[p]) continue;
          var segments:Array = path[p];
          for (var j:int = 0; j < segments.length - 1; ++j) {
            var r:Number = segments[j + 1].da / _r2[j] + segments[j].da / _r1[j];
            _r3[j] = (_r3[j] || 0) + r * r;
          }
        }
        for (i = _r3.length - 1; i > -1; --i) _r3[i] = Math.sqrt(_r3[i]);
      }
      var trim:int = quadratic ? 4 : 1;
      for (i = props.length - 1; i > -1; --i) {
        p = props[i];
        var a:Array = path[p];
        _calculateControlPoints(a, curviness, quadratic, basic, _corProps[p]);
        if (seamless) {
          a.splice(0, trim);
          a.splice(a.length - trim, trim);
        }
      }
      return path;
    }

    // One property's straight segments between the anchors (prepend first, its relative entries
    // made absolute in the points themselves), adding to the chord scratch when correlated.
    public static function _parseAnchors(values:Array, p:String, correlate:Boolean, prepend:Object):Array {
      var a:Array = [];
      var i:int;
      if (prepend != null) {
        values = [prepend].concat(values);
        for (i = values.length - 1; i > -1; --i) {
          var entry:* = values[i][p];
          if (entry is String && entry.charAt(1) == "=") values[i][p] = resolved(entry, prepend[p]);
        }
      }
      var l:int = values.length - 2;
      for (i = 0; i < l; ++i) {
        var p1:Number = values[i][p];
        var p2:Number = values[i + 1][p];
        a[i] = new Segment(p1, 0, 0, p2);
        if (correlate) {
          var p3:Number = values[i + 2][p];
          _r1[i] = (_r1[i] || 0) + (p2 - p1) * (p2 - p1);
          _r2[i] = (_r2[i] || 0) + (p3 - p2) * (p3 - p2);
        }
      }
      a[i] = new Segment(values[i][p], 0, 0, values[i + 1][p]);
      return a;
    }

    // Fills the control points of one property's segments in place; with quad each segment becomes
    // its four quadratic pieces.
    public static function _calculateControlPoints(a:Array, curviness:Number = 1, quad:Boolean = false,
                                                   basic:Boolean = false, correlate:Boolean = false):void {
      var l:int = a.length - 1;
      var at:int = 0;
      var cp1:Number = a[0].a;
      var seg:Segment;
      for (var i:int = 0; i < l; ++i) {
        seg = a[at];
        var p1:Number = seg.a;
        var p2:Number = seg.d;
        var p3:Number = a[at + 1].d;
        var m1:Number;
        var m2:Number;
        var shift:Number;
        if (correlate) {
          var r1:Number = _r1[i];
          var r2:Number = _r2[i];
          var tl:Number = (r2 + r1) * curviness * 0.25 / (basic ? 0.5 : (_r3[i] || 0.5));
          m1 = p2 - (p2 - p1) * (basic ? curviness * 0.5 : (r1 != 0 ? tl / r1 : 0));
          m2 = p2 + (p3 - p2) * (basic ? curviness * 0.5 : (r2 != 0 ? tl / r2 : 0));
          shift = p2 - (m1 + (((m2 - m1) * ((r1 * 3 / (r1 + r2)) + 0.5) / 4) || 0));
        } else {
          m1 = p2 - (p2 - p1) * curviness * 0.5;
          m2 = p2 + (p3 - p2) * curviness * 0.5;
          shift = p2 - (m1 + m2) / 2;
        }
        m1 += shift;
        m2 += shift;
        seg.c = m1;
        if (i != 0) {
          seg.b = cp1;
        } else {
          seg.b = cp1 = seg.a + (seg.c - seg.a) * 0.6;
        }
        seg.refresh();
        if (quad) {
          a.splice.apply(a, [at, 1].concat(cubicToQuadratic(p1, seg.b, seg.c, p2)));
          at += 4;
        } else {
          at++;
        }
        cp1 = m2;
      }
      seg = a[at];
      seg.b = cp1;
      seg.c = cp1 + (seg.d - cp1) * 0.4;
      seg.refresh();
      if (quad) a.splice.apply(a, [at, 1].concat(cubicToQuadratic(seg.a, cp1, seg.c, seg.d)));
    }

    // The four quadratic pieces ({a, b, c}) that approximate a cubic.
    public static function cubicToQuadratic(a:Number, b:Number, c:Number, d:Number):Array {
      var q1:Object = {a: a};
      var q2:Object = {};
      var q3:Object = {};
      var q4:Object = {c: d};
      var mab:Number = (a + b) / 2;
      var mbc:Number = (b + c) / 2;
      var mcd:Number = (c + d) / 2;
      var mabc:Number = (mab + mbc) / 2;
      var mbcd:Number = (mbc + mcd) / 2;
      var m8:Number = (mbcd - mabc) / 8;
      q1.b = mab + (a - mab) / 4;
      q2.b = mabc + m8;
      q1.c = q2.a = (q1.b + q2.b) / 2;
      q2.c = q3.a = (mabc + mbcd) / 2;
      q3.b = mbcd - m8;
      q4.b = mcd + (d - mcd) / 4;
      q3.c = q4.a = (q3.b + q4.b) / 2;
      return [q1, q2, q3, q4];
    }

    public static function quadraticToCubic(a:Number, b:Number, c:Number):Object {
      return new Segment(a, (2 * b + a) / 3, (2 * b + c) / 3, c);
    }

    // A path of control points: "cubic" groups of four, "quadratic" groups of three, "soft" groups of
    // three whose curve passes through the midpoints of the given points (prepend in front). Groups
    // share their end points; data that does not fill its groups is refused.
    public static function _parseBezierData(values:Array, type:String, prepend:Object = null):Object {
      if (!type) type = "soft";
      var step:int = type == "cubic" ? 3 : 2;
      var soft:Boolean = type == "soft";
      if (soft && prepend != null) values = [prepend].concat(values);
      if (values == null || values.length < step + 1) throw new Error(_invalidData);
      var props:Array = values[1] is Point ? ["x", "y"] : propertiesOf(values[0]);
      var path:Object = {};
      for (var i:int = props.length - 1; i > -1; --i) {
        var p:String = props[i];
        var list:Array = [];
        var count:int = values.length;
        for (var j:int = 0; j < count; ++j) {
          var v:* = prepend == null ? values[j][p] : resolved(values[j][p], prepend[p]);
          if (soft && j > 1 && j < count - 1) list.push((v + list[list.length - 1]) / 2);
          list.push(v);
        }
        if ((list.length - 1) % step != 0) throw new Error(_invalidData);
        var a:Array = path[p] = [];
        for (j = 0; j + step < list.length; j += step) {
          a.push(type == "cubic" ? new Segment(list[j], list[j + 1], list[j + 2], list[j + 3])
                                 : quadraticToCubic(list[j], list[j + 1], list[j + 2]));
        }
      }
      return path;
    }

    // The length table: per segment the cumulative length at each of `precision` steps, the
    // cumulative path length at each segment's end, and the total.
    public static function _parseLengthData(obj:Object, precision:uint = 6):Object {
      var steps:Array = [];
      for (var p:String in obj) _addCubicLengths(obj[p], steps, precision);
      var lengths:Array = [];
      var segments:Array = [];
      var stepLengths:Array = [];
      var total:Number = 0;
      var running:Number = 0;
      for (var i:int = 0; i < steps.length; ++i) {
        running += Math.sqrt(steps[i]);
        var index:int = i % precision;
        stepLengths[index] = running;
        if (index == precision - 1) {
          total += running;
          var segment:int = int(i / precision);
          segments[segment] = stepLengths;
          lengths[segment] = total;
          running = 0;
          stepLengths = [];
        }
      }
      return {length: total, lengths: lengths, segments: segments};
    }

    // Adds the squared step of each of `precision` steps of every segment to steps.
    public static function _addCubicLengths(a:Array, steps:Array, precision:uint = 6):void {
      for (var j:int = a.length - 1; j > -1; --j) {
        var seg:Segment = a[j];
        var previous:Number = 0;
        for (var i:int = 1; i <= precision; ++i) {
          var now:Number = seg.valueAt(i / precision) - seg.a;
          var step:Number = now - previous;
          var at:int = j * precision + i - 1;
          steps[at] = (steps[at] || 0) + step * step;
          previous = now;
        }
      }
    }

    override public function setRatio(v:Number):void {
      var index:int;
      var t:Number;
      var i:int;
      if (_timeRes == 0) {
        index = v < 0 ? 0 : v >= 1 ? _segCount - 1 : int(_segCount * v);
        t = (v - index / _segCount) * _segCount;
      } else {
        var d:Number = v * _length;
        i = _li;
        if (d > _l2 && i < _segCount - 1) {
          while (i < _segCount - 1 && (_l2 = _lengths[++i]) <= d) {}
          _l1 = _lengths[i - 1];
          _li = i;
          _curSeg = _segments[i];
          _si = _s1 = 0;
          _s2 = _curSeg[0];
        } else if (d < _l1 && i > 0) {
          while (i > 0 && (_l1 = _lengths[--i]) >= d) {}
          if (i == 0 && d < _l1) {
            _l1 = 0;
          } else {
            i++;
          }
          _l2 = _lengths[i];
          _li = i;
          _curSeg = _segments[i];
          _si = _curSeg.length - 1;
          _s1 = _curSeg[_si - 1] || 0;
          _s2 = _curSeg[_si];
        }
        index = i;
        d -= _l1;
        i = _si;
        var last:int = _curSeg.length - 1;
        if (d > _s2 && i < last) {
          while (i < last && (_s2 = _curSeg[++i]) <= d) {}
          _s1 = _curSeg[i - 1];
          _si = i;
        } else if (d < _s1 && i > 0) {
          while (i > 0 && (_s1 = _curSeg[--i]) >= d) {}
          if (i == 0 && d < _s1) {
            _s1 = 0;
          } else {
            i++;
          }
          _s2 = _curSeg[i];
          _si = i;
        }
        t = (i + (d - _s1) / (_s2 - _s1)) * _prec;
      }
      for (i = _props.length - 1; i > -1; --i) {
        var p:String = _props[i];
        var value:Number = Segment(_beziers[p][index]).valueAt(t);
        if (_round[p]) value = roundHalfAway(value);
        if (_func[p]) {
          _target[p](value);
        } else {
          _target[p] = value;
        }
      }
      if (_autoRotate == null) return;
      for (i = _autoRotate.length - 1; i > -1; --i) {
        var entry:Array = _autoRotate[i];
        var rotation:String = entry[2];
        var angle:Number = v == _startRatio ? _initialRotations[i]
                         : Math.atan2(tangentOf(_beziers[entry[1]][index], t), tangentOf(_beziers[entry[0]][index], t)) *
                           (entry[4] == true ? 1 : _RAD2DEG) + (entry[3] || 0);
        if (_func[rotation]) {
          _target[rotation](angle);
        } else {
          _target[rotation] = angle;
        }
      }
    }

    // The direction of the segment at t (de Casteljau's last two points), to within a positive factor.
    private static function tangentOf(seg:Segment, t:Number):Number {
      var p1:Number = seg.a + (seg.b - seg.a) * t;
      var p2:Number = seg.b + (seg.c - seg.b) * t;
      p1 += (p2 - p1) * t;
      p2 += (seg.c + (seg.d - seg.c) * t - p2) * t;
      return p2 - p1;
    }

    // A killed property leaves the path; orientation entries that read it go too.
    override public function _kill(lookup:Object):Boolean {
      var killed:Array = [];
      for (var p:String in _beziers) {
        if (p in lookup) killed.push(p);
      }
      for each (p in killed) {
        delete _beziers[p];
        delete _func[p];
        var at:int = _props.indexOf(p);
        if (at != -1) _props.splice(at, 1);
      }
      if (_autoRotate != null && killed.length != 0) {
        var kept:Array = [];
        var initial:Array = [];
        for (var i:int = 0; i < _autoRotate.length; ++i) {
          if ((_autoRotate[i][0] in _beziers) && (_autoRotate[i][1] in _beziers)) {
            kept.push(_autoRotate[i]);
            initial.push(_initialRotations[i]);
          }
        }
        _autoRotate = kept.length != 0 ? kept : null;
        _initialRotations = initial;
      }
      return super._kill(lookup);
    }

    override public function _roundProps(lookup:Object, value:Boolean = true):void {
      for (var i:int = _overwriteProps.length - 1; i > -1; --i) {
        var name:String = _overwriteProps[i];
        if ((name in lookup) || ("bezier" in lookup) || ("bezierThrough" in lookup)) _round[name] = value;
      }
    }
  }
}
