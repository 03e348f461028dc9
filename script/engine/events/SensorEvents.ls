// Readings of the motion and position sensors, each with the timestamp its source gives.
package lumio.events {
  public class AccelerometerEvent extends Event {
    public static const UPDATE:String = "update";

    private var m_accelerationX:Number;
    private var m_accelerationY:Number;
    private var m_accelerationZ:Number;
    private var m_timestamp:Number;

    public function AccelerometerEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                       timestamp:Number = 0, accelerationX:Number = 0, accelerationY:Number = 0,
                                       accelerationZ:Number = 0) {
      super(type, bubbles, cancelable);
      m_accelerationX = accelerationX;
      m_accelerationY = accelerationY;
      m_accelerationZ = accelerationZ;
      m_timestamp = timestamp;
    }

    public function get accelerationX():Number { return m_accelerationX; }
    public function set accelerationX(value:Number):void { m_accelerationX = value; }
    public function get accelerationY():Number { return m_accelerationY; }
    public function set accelerationY(value:Number):void { m_accelerationY = value; }
    public function get accelerationZ():Number { return m_accelerationZ; }
    public function set accelerationZ(value:Number):void { m_accelerationZ = value; }
    public function get timestamp():Number { return m_timestamp; }
    public function set timestamp(value:Number):void { m_timestamp = value; }

    override public function clone():Event {
      return new AccelerometerEvent(type, bubbles, cancelable, timestamp, accelerationX, accelerationY, accelerationZ);
    }

    override public function toString():String {
      return formatToString("AccelerometerEvent", "type", "bubbles", "cancelable", "timestamp", "accelerationX",
                            "accelerationY", "accelerationZ");
    }
  }

  public class DeviceRotationEvent extends Event {
    public static const UPDATE:String = "update";

    private var m_roll:Number;
    private var m_pitch:Number;
    private var m_yaw:Number;
    private var m_timestamp:Number;
    // Shared with clones, not copied.
    private var m_quaternion:Array = null;

    public function DeviceRotationEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                        timestamp:Number = 0, roll:Number = 0, pitch:Number = 0, yaw:Number = 0,
                                        quaternion:Array = null) {
      super(type, bubbles, cancelable);
      m_roll = roll;
      m_pitch = pitch;
      m_yaw = yaw;
      m_timestamp = timestamp;
      m_quaternion = quaternion;
    }

    public function get timestamp():Number { return m_timestamp; }
    public function set timestamp(value:Number):void { m_timestamp = value; }
    public function get roll():Number { return m_roll; }
    public function set roll(value:Number):void { m_roll = value; }
    public function get pitch():Number { return m_pitch; }
    public function set pitch(value:Number):void { m_pitch = value; }
    public function get yaw():Number { return m_yaw; }
    public function set yaw(value:Number):void { m_yaw = value; }
    public function get quaternion():Array { return m_quaternion; }
    public function set quaternion(value:Array):void { m_quaternion = value; }

    override public function clone():Event {
      return new DeviceRotationEvent(type, bubbles, cancelable, timestamp, roll, pitch, yaw, quaternion);
    }

    override public function toString():String {
      return formatToString("DeviceRotationEvent", "type", "bubbles", "cancelable", "timestamp", "roll", "pitch", "yaw",
                            "quaternion");
    }
  }

  public class GeolocationEvent extends Event {
    public static const UPDATE:String = "update";

    private var m_latitude:Number;
    private var m_longitude:Number;
    private var m_altitude:Number;
    private var m_horizontalAccuracy:Number;
    private var m_verticalAccuracy:Number;
    private var m_speed:Number;
    private var m_heading:Number;
    private var m_timestamp:Number;

    public function GeolocationEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                     latitude:Number = 0, longitude:Number = 0, altitude:Number = 0,
                                     horizontalAccuracy:Number = 0, verticalAccuracy:Number = 0, speed:Number = 0,
                                     heading:Number = 0, timestamp:Number = 0) {
      super(type, bubbles, cancelable);
      m_latitude = latitude;
      m_longitude = longitude;
      m_altitude = altitude;
      m_horizontalAccuracy = horizontalAccuracy;
      m_verticalAccuracy = verticalAccuracy;
      m_speed = speed;
      m_heading = heading;
      m_timestamp = timestamp;
    }

    public function get latitude():Number { return m_latitude; }
    public function set latitude(value:Number):void { m_latitude = value; }
    public function get longitude():Number { return m_longitude; }
    public function set longitude(value:Number):void { m_longitude = value; }
    public function get altitude():Number { return m_altitude; }
    public function set altitude(value:Number):void { m_altitude = value; }
    public function get horizontalAccuracy():Number { return m_horizontalAccuracy; }
    public function set horizontalAccuracy(value:Number):void { m_horizontalAccuracy = value; }
    public function get verticalAccuracy():Number { return m_verticalAccuracy; }
    public function set verticalAccuracy(value:Number):void { m_verticalAccuracy = value; }
    public function get speed():Number { return m_speed; }
    public function set speed(value:Number):void { m_speed = value; }
    public function get heading():Number { return m_heading; }
    public function set heading(value:Number):void { m_heading = value; }
    public function get timestamp():Number { return m_timestamp; }
    public function set timestamp(value:Number):void { m_timestamp = value; }

    override public function clone():Event {
      return new GeolocationEvent(type, bubbles, cancelable, latitude, longitude, altitude, horizontalAccuracy,
                                  verticalAccuracy, speed, heading, timestamp);
    }

    override public function toString():String {
      return formatToString("GeolocationEvent", "type", "bubbles", "cancelable", "latitude", "longitude", "altitude",
                            "horizontalAccuracy", "verticalAccuracy", "speed", "heading", "timestamp");
    }
  }
}
