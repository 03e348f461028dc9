// Date: the time value and the calendar arithmetic are native; the script half adds the
// setters that take optional components, the text forms, the accessor properties and the
// prototype functions.
package {
  [native(cls="DateClass", instance="DateObject", methods="auto", create="class")]
  public dynamic class Date {
    public static const length:int = 7;

    public function Date(year:* = undefined, month:* = undefined, date:* = undefined, hours:* = undefined,
                         minutes:* = undefined, seconds:* = undefined, ms:* = undefined) {}

    public static native function parse(s:*):Number;
    public static native function UTC(year:*, month:*, date:* = 1, hours:* = 0, minutes:* = 0, seconds:* = 0, ms:* = 0,
                                      ...rest):Number;

    LS3 native function valueOf():Number;
    private native function _toString(index:int):String;
    private native function _setTime(value:Number):Number;
    private native function _get(index:int):Number;
    LS3 native function getUTCFullYear():Number;
    LS3 native function getUTCMonth():Number;
    LS3 native function getUTCDate():Number;
    LS3 native function getUTCDay():Number;
    LS3 native function getUTCHours():Number;
    LS3 native function getUTCMinutes():Number;
    LS3 native function getUTCSeconds():Number;
    LS3 native function getUTCMilliseconds():Number;
    LS3 native function getFullYear():Number;
    LS3 native function getMonth():Number;
    LS3 native function getDate():Number;
    LS3 native function getDay():Number;
    LS3 native function getHours():Number;
    LS3 native function getMinutes():Number;
    LS3 native function getSeconds():Number;
    LS3 native function getMilliseconds():Number;
    LS3 native function getTimezoneOffset():Number;
    LS3 native function getTime():Number;
    private native function _setFullYear(...args):Number;
    private native function _setMonth(...args):Number;
    private native function _setDate(...args):Number;
    private native function _setHours(...args):Number;
    private native function _setMinutes(...args):Number;
    private native function _setSeconds(...args):Number;
    private native function _setMilliseconds(...args):Number;
    private native function _setUTCFullYear(...args):Number;
    private native function _setUTCMonth(...args):Number;
    private native function _setUTCDate(...args):Number;
    private native function _setUTCHours(...args):Number;
    private native function _setUTCMinutes(...args):Number;
    private native function _setUTCSeconds(...args):Number;
    private native function _setUTCMilliseconds(...args):Number;

    LS3 function setTime(t:* = undefined):Number { return _setTime(t); }
    LS3 function toString():String { return _toString(0); }
    LS3 function toDateString():String { return _toString(1); }
    LS3 function toTimeString():String { return _toString(2); }
    LS3 function toLocaleString():String { return _toString(3); }
    LS3 function toLocaleDateString():String { return _toString(4); }
    LS3 function toLocaleTimeString():String { return _toString(5); }
    LS3 function toUTCString():String { return _toString(6); }
    LS3 function setFullYear(year:* = undefined, month:* = undefined, date:* = undefined):Number { return this._setFullYear.apply(this, arguments); }
    LS3 function setMonth(month:* = undefined, date:* = undefined):Number { return this._setMonth.apply(this, arguments); }
    LS3 function setDate(date:* = undefined):Number { return this._setDate.apply(this, arguments); }
    LS3 function setHours(hours:* = undefined, minutes:* = undefined, seconds:* = undefined, ms:* = undefined):Number { return this._setHours.apply(this, arguments); }
    LS3 function setMinutes(minutes:* = undefined, seconds:* = undefined, ms:* = undefined):Number { return this._setMinutes.apply(this, arguments); }
    LS3 function setSeconds(seconds:* = undefined, ms:* = undefined):Number { return this._setSeconds.apply(this, arguments); }
    LS3 function setMilliseconds(ms:* = undefined):Number { return this._setMilliseconds.apply(this, arguments); }
    LS3 function setUTCFullYear(year:* = undefined, month:* = undefined, date:* = undefined):Number { return this._setUTCFullYear.apply(this, arguments); }
    LS3 function setUTCMonth(month:* = undefined, date:* = undefined):Number { return this._setUTCMonth.apply(this, arguments); }
    LS3 function setUTCDate(date:* = undefined):Number { return this._setUTCDate.apply(this, arguments); }
    LS3 function setUTCHours(hours:* = undefined, minutes:* = undefined, seconds:* = undefined, ms:* = undefined):Number { return this._setUTCHours.apply(this, arguments); }
    LS3 function setUTCMinutes(minutes:* = undefined, seconds:* = undefined, ms:* = undefined):Number { return this._setUTCMinutes.apply(this, arguments); }
    LS3 function setUTCSeconds(seconds:* = undefined, ms:* = undefined):Number { return this._setUTCSeconds.apply(this, arguments); }
    LS3 function setUTCMilliseconds(ms:* = undefined):Number { return this._setUTCMilliseconds.apply(this, arguments); }

    public function get fullYear():Number { return LS3::getFullYear(); }
    public function set fullYear(value:Number):void { LS3::setFullYear(value); }
    public function get month():Number { return LS3::getMonth(); }
    public function set month(value:Number):void { LS3::setMonth(value); }
    public function get date():Number { return LS3::getDate(); }
    public function set date(value:Number):void { LS3::setDate(value); }
    public function get hours():Number { return LS3::getHours(); }
    public function set hours(value:Number):void { LS3::setHours(value); }
    public function get minutes():Number { return LS3::getMinutes(); }
    public function set minutes(value:Number):void { LS3::setMinutes(value); }
    public function get seconds():Number { return LS3::getSeconds(); }
    public function set seconds(value:Number):void { LS3::setSeconds(value); }
    public function get milliseconds():Number { return LS3::getMilliseconds(); }
    public function set milliseconds(value:Number):void { LS3::setMilliseconds(value); }
    public function get fullYearUTC():Number { return LS3::getUTCFullYear(); }
    public function set fullYearUTC(value:Number):void { LS3::setUTCFullYear(value); }
    public function get monthUTC():Number { return LS3::getUTCMonth(); }
    public function set monthUTC(value:Number):void { LS3::setUTCMonth(value); }
    public function get dateUTC():Number { return LS3::getUTCDate(); }
    public function set dateUTC(value:Number):void { LS3::setUTCDate(value); }
    public function get hoursUTC():Number { return LS3::getUTCHours(); }
    public function set hoursUTC(value:Number):void { LS3::setUTCHours(value); }
    public function get minutesUTC():Number { return LS3::getUTCMinutes(); }
    public function set minutesUTC(value:Number):void { LS3::setUTCMinutes(value); }
    public function get secondsUTC():Number { return LS3::getUTCSeconds(); }
    public function set secondsUTC(value:Number):void { LS3::setUTCSeconds(value); }
    public function get millisecondsUTC():Number { return LS3::getUTCMilliseconds(); }
    public function set millisecondsUTC(value:Number):void { LS3::setUTCMilliseconds(value); }
    public function get time():Number { return LS3::getTime(); }
    public function set time(value:Number):void { LS3::setTime(value); }
    public function get timezoneOffset():Number { return LS3::getTimezoneOffset(); }
    public function get day():Number { return LS3::getDay(); }
    public function get dayUTC():Number { return LS3::getUTCDay(); }

    Date.prototype.setTime = function(t:* = undefined):Number { var d:Date = this; return d.LS3::setTime(t); };
    Date.prototype.valueOf = function():* { var d:Date = this; return d.LS3::valueOf(); };
    Date.prototype.toString = function():String { var d:Date = this; return d.LS3::toString(); };
    Date.prototype.toDateString = function():String { var d:Date = this; return d.LS3::toDateString(); };
    Date.prototype.toTimeString = function():String { var d:Date = this; return d.LS3::toTimeString(); };
    Date.prototype.toLocaleString = function():String { var d:Date = this; return d.LS3::toLocaleString(); };
    Date.prototype.toLocaleDateString = function():String { var d:Date = this; return d.LS3::toLocaleDateString(); };
    Date.prototype.toLocaleTimeString = function():String { var d:Date = this; return d.LS3::toLocaleTimeString(); };
    Date.prototype.toUTCString = function():String { var d:Date = this; return d.LS3::toUTCString(); };
    Date.prototype.toJSON = function(key:String):* { var d:Date = this; return d.LS3::toString(); };
    Date.prototype.getUTCFullYear = function():Number { var d:Date = this; return d.LS3::getUTCFullYear(); };
    Date.prototype.getUTCMonth = function():Number { var d:Date = this; return d.LS3::getUTCMonth(); };
    Date.prototype.getUTCDate = function():Number { var d:Date = this; return d.LS3::getUTCDate(); };
    Date.prototype.getUTCDay = function():Number { var d:Date = this; return d.LS3::getUTCDay(); };
    Date.prototype.getUTCHours = function():Number { var d:Date = this; return d.LS3::getUTCHours(); };
    Date.prototype.getUTCMinutes = function():Number { var d:Date = this; return d.LS3::getUTCMinutes(); };
    Date.prototype.getUTCSeconds = function():Number { var d:Date = this; return d.LS3::getUTCSeconds(); };
    Date.prototype.getUTCMilliseconds = function():Number { var d:Date = this; return d.LS3::getUTCMilliseconds(); };
    Date.prototype.getFullYear = function():Number { var d:Date = this; return d.LS3::getFullYear(); };
    Date.prototype.getMonth = function():Number { var d:Date = this; return d.LS3::getMonth(); };
    Date.prototype.getDate = function():Number { var d:Date = this; return d.LS3::getDate(); };
    Date.prototype.getDay = function():Number { var d:Date = this; return d.LS3::getDay(); };
    Date.prototype.getHours = function():Number { var d:Date = this; return d.LS3::getHours(); };
    Date.prototype.getMinutes = function():Number { var d:Date = this; return d.LS3::getMinutes(); };
    Date.prototype.getSeconds = function():Number { var d:Date = this; return d.LS3::getSeconds(); };
    Date.prototype.getMilliseconds = function():Number { var d:Date = this; return d.LS3::getMilliseconds(); };
    Date.prototype.getTimezoneOffset = function():Number { var d:Date = this; return d.LS3::getTimezoneOffset(); };
    Date.prototype.getTime = function():Number { var d:Date = this; return d.LS3::getTime(); };
    Date.prototype.setFullYear = function(year:* = undefined, month:* = undefined, date:* = undefined):Number {
      var d:Date = this;
      return d.LS3::setFullYear.apply(d, arguments);
    };
    Date.prototype.setMonth = function(month:* = undefined, date:* = undefined):Number {
      var d:Date = this;
      return d.LS3::setMonth.apply(d, arguments);
    };
    Date.prototype.setDate = function(date:* = undefined):Number {
      var d:Date = this;
      return d.LS3::setDate.apply(d, arguments);
    };
    Date.prototype.setHours = function(hours:* = undefined, minutes:* = undefined, seconds:* = undefined, ms:* = undefined):Number {
      var d:Date = this;
      return d.LS3::setHours.apply(d, arguments);
    };
    Date.prototype.setMinutes = function(minutes:* = undefined, seconds:* = undefined, ms:* = undefined):Number {
      var d:Date = this;
      return d.LS3::setMinutes.apply(d, arguments);
    };
    Date.prototype.setSeconds = function(seconds:* = undefined, ms:* = undefined):Number {
      var d:Date = this;
      return d.LS3::setSeconds.apply(d, arguments);
    };
    Date.prototype.setMilliseconds = function(ms:* = undefined):Number {
      var d:Date = this;
      return d.LS3::setMilliseconds.apply(d, arguments);
    };
    Date.prototype.setUTCFullYear = function(year:* = undefined, month:* = undefined, date:* = undefined):Number {
      var d:Date = this;
      return d.LS3::setUTCFullYear.apply(d, arguments);
    };
    Date.prototype.setUTCMonth = function(month:* = undefined, date:* = undefined):Number {
      var d:Date = this;
      return d.LS3::setUTCMonth.apply(d, arguments);
    };
    Date.prototype.setUTCDate = function(date:* = undefined):Number {
      var d:Date = this;
      return d.LS3::setUTCDate.apply(d, arguments);
    };
    Date.prototype.setUTCHours = function(hours:* = undefined, minutes:* = undefined, seconds:* = undefined, ms:* = undefined):Number {
      var d:Date = this;
      return d.LS3::setUTCHours.apply(d, arguments);
    };
    Date.prototype.setUTCMinutes = function(minutes:* = undefined, seconds:* = undefined, ms:* = undefined):Number {
      var d:Date = this;
      return d.LS3::setUTCMinutes.apply(d, arguments);
    };
    Date.prototype.setUTCSeconds = function(seconds:* = undefined, ms:* = undefined):Number {
      var d:Date = this;
      return d.LS3::setUTCSeconds.apply(d, arguments);
    };
    Date.prototype.setUTCMilliseconds = function(ms:* = undefined):Number {
      var d:Date = this;
      return d.LS3::setUTCMilliseconds.apply(d, arguments);
    };
    Object._dontEnumPrototype(Date.prototype);
  }
}
