// The script side of the database service's reports and value conversions, shared by SQLConnection and
// SQLStatement: outcomes become events, responder calls or thrown errors; parameters become typed
// entries for the natives; engine values become script values by their column's affinity.
package lumio.data {
  import lumio.errors.SQLError;
  import lumio.events.EventDispatcher;
  import lumio.events.SQLErrorEvent;
  import lumio.events.SQLEvent;
  import lumio.events.SQLUpdateEvent;
  import lumio.net.Responder;
  import lumio.net.lumio_responder;
  import lumio.utils.ByteArray;

  internal final class SQLService {
    // The parameter types the natives bind.
    private static const kInteger:int = 0;
    private static const kNumber:int = 1;
    private static const kText:int = 2;
    private static const kBlob:int = 3;
    private static const kNull:int = 4;
    private static const kBoolean:int = 5;
    private static const kDate:int = 6;
    private static const kXML:int = 7;
    private static const kXMLList:int = 8;

    // Milliseconds of a day, and the Julian day number of the time value 0.
    private static const kDayMs:Number = 86400000;
    private static const kEpochJulianDay:Number = 2440587.5;

    // Reports the outcome of one operation of kind (its success event type) and operation (its error
    // operation) on target. A failure without a responder is thrown on a synchronous connection and
    // dispatched as an "error" event otherwise.
    internal static function report(target:EventDispatcher, synchronous:Boolean, kind:String, operation:String,
                                    responder:Responder, code:int, errorId:int, detailID:int, details:String,
                                    detailArgs:Array, result:Object = null):void {
      if (code == 0) {
        if (responder != null && result != null) {
          responder.lumio_responder::callResult(result);
          return;
        }
        var event:SQLEvent = new SQLEvent(kind, false, false);
        if (responder != null) responder.lumio_responder::callResult(event);
        else target.dispatchEvent(event);
        return;
      }
      var error:SQLError = new SQLError(operation, details == null ? "" : details, Error.getErrorMessage(errorId),
                                        errorId, detailID, detailArgs);
      if (responder != null) responder.lumio_responder::callStatus(error);
      else if (synchronous) throw error;
      else target.dispatchEvent(new SQLErrorEvent(SQLErrorEvent.ERROR, false, false, error));
    }

    // The row changes a statement made, as events on its connection.
    internal static function dispatchChanges(connection:EventDispatcher, changes:Array):void {
      for each (var change:Array in changes) {
        var type:String = change[0] == 9 ? SQLUpdateEvent.DELETE :
                          change[0] == 18 ? SQLUpdateEvent.INSERT :
                          change[0] == 23 ? SQLUpdateEvent.UPDATE : "unknown";
        connection.dispatchEvent(new SQLUpdateEvent(type, false, false, change[1], change[2]));
      }
    }

    // The parameters object as [name or index, type, value] entries: a property named by text names a
    // parameter (with its prefix character), a numeric one gives its 0-based index.
    internal static function parameterEntries(parameters:Object):Array {
      var entries:Array = [];
      if (parameters == null) return entries;
      for (var key:String in parameters) {
        var index:uint = uint(key);
        var name:Object = String(index) == key ? index : key;
        var value:* = parameters[key];
        var entry:Array = typedValue(value);
        if (entry != null) entries.push([name, entry[0], entry[1]]);
      }
      return entries;
    }

    private static function typedValue(value:*):Array {
      if (value is Date) return [kDate, localParts(value as Date)];
      if (value is Boolean) return [kBoolean, value ? 1 : 0];
      if (value is Number) {
        var number:Number = value;
        if (number == Math.floor(number) && number >= -2147483648 && number <= 2147483647) return [kInteger, number];
        return [kNumber, number];
      }
      if (value === null || value === undefined) return [kNull, null];
      if (value is String) return [kText, value];
      if (value is XML) return [kXML, (value as XML).toXMLString()];
      if (value is XMLList) return [kXMLList, (value as XMLList).toXMLString()];
      if (value is Namespace) return null;
      var bytes:ByteArray = new ByteArray();
      bytes.writeObject(value);
      return [kBlob, bytes];
    }

    // A date's local wall-clock parts, month 1-12, as the natives bind them; an invalid date binds null.
    private static function localParts(date:Date):String {
      if (isNaN(date.time)) return null;
      return [date.fullYear, date.month + 1, date.date, date.hours, date.minutes, date.seconds,
              date.milliseconds].join(" ");
    }

    // The rows of an execution as objects of itemClass, appended to data.
    internal static function appendRows(outcome:Array, itemClass:Class, data:Array):void {
      var names:Array = outcome[0];
      var affinities:String = outcome[1];
      for each (var row:Array in outcome[2]) {
        var item:Object = new itemClass();
        for (var column:int = 0; column < names.length; column++) {
          try {
            item[names[column]] = columnValue(row[column], affinities.charAt(column));
          } catch (error:Error) {
            // One column that cannot be set or converted leaves the others.
            trace(error);
          }
        }
        data.push(item);
      }
    }

    // An engine value (a Number, a String, the bytes of a blob or null) as the script value its column's
    // affinity code asks for.
    internal static function columnValue(value:*, affinity:String):* {
      if (value === null) return null;
      if (value is ByteArray) return (value as ByteArray).readObject();
      if (value is Number) {
        switch (affinity) {
          case "a": return String(value);
          case "f": return dateOfJulianDay(value);
          case "g": return value != 0;
        }
        return value;
      }
      var text:String = value;
      switch (affinity) {
        case "A":
          try { return new XML(text); } catch (error:Error) {}
          return text;
        case "B":
          try { return new XMLList(text); } catch (error:Error) {}
          return text;
        case "c":
          var number:Number = Number(text);
          return isNaN(number) ? text : number;
        case "f": return new Date(text);
        case "g": return text.length > 0;
      }
      return text;
    }

    // A Julian day number of a local wall-clock time as that local time.
    private static function dateOfJulianDay(day:Number):Date {
      var wall:Date = new Date(Math.floor(day * kDayMs + 0.5) - kEpochJulianDay * kDayMs);
      return new Date(wall.fullYearUTC, wall.monthUTC, wall.dateUTC, wall.hoursUTC, wall.minutesUTC, wall.secondsUTC,
                      wall.millisecondsUTC);
    }
  }
}
