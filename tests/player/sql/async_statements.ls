// An asynchronous connection: every command runs in order on the connection's worker and reports by an
// event or to its Responder, in the order the commands were given; row changes arrive before their
// statement's result; a cancel rolls an open transaction back before "cancel"; a failure without an
// "error" listener is reported as unheard; two cancels in a row report once; a close and a statement
// cancel may both drop an open paged statement; schema objects that fill several batches arrive whole and
// in order.
package {
  import lumio.data.SQLColumnSchema;
  import lumio.data.SQLConnection;
  import lumio.data.SQLResult;
  import lumio.data.SQLSchemaResult;
  import lumio.data.SQLStatement;
  import lumio.data.SQLTableSchema;
  import lumio.data.SQLViewSchema;
  import lumio.display.Sprite;
  import lumio.errors.SQLError;
  import lumio.events.Event;
  import lumio.events.SQLErrorEvent;
  import lumio.events.SQLEvent;
  import lumio.events.SQLUpdateEvent;
  import lumio.filesystem.File;
  import lumio.net.Responder;

  public class async_statements extends Sprite {
    private var connection:SQLConnection = new SQLConnection();

    public function async_statements() {
      for each (var type:String in [SQLEvent.OPEN, SQLEvent.BEGIN, SQLEvent.COMMIT, SQLEvent.ROLLBACK, SQLEvent.CANCEL,
                                    SQLEvent.SCHEMA, SQLEvent.CLOSE]) {
        connection.addEventListener(type, connectionEvent);
      }
      connection.addEventListener(SQLErrorEvent.ERROR, function(event:SQLErrorEvent):void {
        trace("connection error", event.error.errorID, event.error.operation);
      });
      connection.addEventListener(SQLUpdateEvent.INSERT, changed);
      connection.addEventListener(SQLUpdateEvent.UPDATE, changed);
      connection.openAsync(File.applicationStorageDirectory.resolvePath("async.db"));
      trace("opening", connection.connected);
    }

    private function connectionEvent(event:SQLEvent):void {
      trace("connection", event.type);
      if (event.type == SQLEvent.OPEN) queueWork();
      if (event.type == SQLEvent.SCHEMA) deleteAndCancel();
      if (event.type == SQLEvent.CANCEL) afterCancel();
    }

    private function changed(event:SQLUpdateEvent):void {
      trace("  row", event.type, event.table, event.rowID);
    }

    private function queueWork():void {
      statement("CREATE TABLE crew (id INTEGER PRIMARY KEY, name TEXT, rank INTEGER)").execute();
      // The second begin finds the first one's transaction when its turn comes: it sends nothing.
      connection.begin();
      connection.begin();
      var insert:SQLStatement = statement("INSERT INTO crew (name, rank) VALUES (:name, :rank)");
      insert.parameters[":name"] = "Ada";
      insert.parameters[":rank"] = 3;
      insert.execute();
      statement("UPDATE crew SET rank = rank + 1").execute();
      connection.commit();

      // Pages through a responder: the first page asks for the next.
      var fill:SQLStatement = statement("INSERT INTO crew (name, rank) SELECT 'deck' || value, value FROM " +
                                        "json_each('[1,2,3,4]')");
      fill.execute();
      var pages:SQLStatement = statement("SELECT name FROM crew ORDER BY id");
      var pageResponder:Responder = new Responder(function(result:SQLResult):void {
        var names:Array = [];
        for each (var row:Object in result.data) names.push(row.name);
        trace("page", names.join(","), result.complete);
        if (!result.complete) pages.next(3, pageResponder);
      }, null);
      pages.execute(3, pageResponder);

      // A large result crosses from the worker in several batches; the rows keep their order.
      statement("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 5000) " +
                "SELECT x, printf('%08d', x) AS label FROM c").execute(-1, new Responder(function(result:SQLResult):void {
        var ordered:Boolean = true;
        for (var i:int = 0; i < result.data.length; i++) {
          ordered = ordered && result.data[i].x == i + 1 && result.data[i].label == ("0000000" + (i + 1)).substr(-8);
        }
        trace("large result", result.data.length, "in order", ordered, result.complete);
      }));

      statement("SELECT * FROM nowhere").execute(-1, new Responder(null, function(error:SQLError):void {
        trace("status", error.errorID, error.operation, error.details);
      }));
      var unheard:SQLStatement = statement("SELECT missing_column FROM crew");
      unheard.execute();

      connection.loadSchema(SQLTableSchema);

      // Views whose texts outgrow one batch of schema rows: the objects cross in several batches and
      // keep their order, each with the columns read on the worker.
      var padding:String = new Array(3001).join("-");
      for (var v:int = 1; v <= 3; v++) {
        var view:SQLStatement = new SQLStatement();
        view.sqlConnection = connection;
        view.text = "CREATE VIEW wide_" + v + " AS SELECT name, rank /* " + padding + " */ FROM crew";
        view.execute();
      }
      connection.loadSchema(SQLViewSchema, null, "main", true, new Responder(function(schema:SQLSchemaResult):void {
        var views:Array = [];
        for each (var s:SQLViewSchema in schema.views) {
          var columns:Array = [];
          for each (var c:SQLColumnSchema in s.columns) columns.push(c.name);
          views.push(s.name + "(" + columns.join(",") + ")" + s.sql.length);
        }
        trace("views", schema.tables.length, views.join(" "));
      }, null));
    }

    // A cancel aborts what is queued when it comes, so it is asked for once the delete has run.
    private function deleteAndCancel():void {
      connection.begin();
      statement("DELETE FROM crew").execute(-1, new Responder(function(result:SQLResult):void {
        trace("deleted", result.rowsAffected, "in transaction", connection.inTransaction);
        connection.cancel();
        connection.cancel();
      }));
    }

    private function afterCancel():void {
      var schema:SQLSchemaResult = connection.getSchemaResult();
      trace("in transaction", connection.inTransaction);
      trace("schema tables", schema.tables.length, schema.tables[0].name, schema.tables[0].columns.length,
            "taken again", connection.getSchemaResult());
      var count:SQLStatement = statement("SELECT count(*) AS n FROM crew");
      count.execute(-1, new Responder(function(result:SQLResult):void {
        trace("rows after cancel", result.data[0].n);
        cancelLongStatement();
      }));
    }

    // A statement that would run for long is stopped by a cancel, whether it has started or not.
    private function cancelLongStatement():void {
      connection.removeEventListener(SQLEvent.CANCEL, connectionEvent);
      connection.addEventListener(SQLEvent.CANCEL, function(event:SQLEvent):void {
        trace("connection", event.type, "after the long statement");
        closeThenCancelPaged();
      });
      var long:SQLStatement = statement("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 2000000000) " +
                                        "SELECT count(*) AS n FROM c");
      long.execute(-1, new Responder(function(result:SQLResult):void {
        trace("long statement ran to its end");
      }, function(error:SQLError):void {
        trace("long statement", error.errorID, error.operation, error.detailID);
      }));
      connection.cancel();
    }

    // A close and a statement cancel both drop a paged statement that is still open.
    private function closeThenCancelPaged():void {
      var paged:SQLStatement = statement("SELECT name FROM crew ORDER BY id");
      paged.execute(2, new Responder(function(result:SQLResult):void {
        trace("paged", result.data.length, result.complete);
        connection.close();
        paged.cancel();
      }));
    }

    private function statement(sql:String):SQLStatement {
      var s:SQLStatement = new SQLStatement();
      s.sqlConnection = connection;
      s.text = sql;
      s.addEventListener(SQLEvent.RESULT, function(event:SQLEvent):void {
        var result:SQLResult = s.getResult();
        trace("result", sql.split(" ")[0], result.rowsAffected, result.complete,
              result.data == null ? "no rows" : result.data.length + " rows");
      });
      return s;
    }
  }
}
